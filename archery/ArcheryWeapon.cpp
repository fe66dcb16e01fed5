#include "archery/ArcheryWeapon.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "archery/Archery.h"
#include "archery/QuitPauseGameover.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/settings/SettingsStore.h"

namespace tvm {

int ArcheryWeapon::beginLife(int number, bool holdsGameOver) {
    gameOverScript = scene().findComponent<QuitPauseGameover>();
    if (holdsGameOver && gameOverScript && !holding_) {
        gameOverScript->weaponStarted();
        holding_ = true;
    }
    // The store sells levels 1 to 5; a damaged value must still give a weapon that ends.
    activeLevel = std::clamp(engine().settings().read("Free_weapon" + std::to_string(number)), 1, 5);
    return activeLevel;
}

void ArcheryWeapon::endLife() {
    if (holding_ && gameOverScript) gameOverScript->weaponEnded();
    holding_ = false;
    scene().destroy(gameObject());
}

void ArcheryWeapon::onDestroy() {
    if (holding_ && gameOverScript) gameOverScript->weaponEnded();
    holding_ = false;
}

AudioSource* ArcheryWeapon::soundOf(const std::string& objectName) const {
    GameObject* o = scene().find(objectName);
    return o ? o->getComponent<AudioSource>() : nullptr;
}

void ArcheryWeapon::playSound(AudioSource* sound) const {
    if (sound && engine().settings().read("isSoundOn") == 1) sound->play();
}

void ArcheryWeapon::remap(GameObject*& object, const CopyMap& map) {
    if (auto it = map.find(object); it != map.end()) object = it->second;
}

void ArcheryWeapon::paintSky(Camera* cam, const Color& c) {
    if (cam) cam->backgroundColor = c;
    if (pictures_.empty())
        if (Archery* archery = scene().findComponent<Archery>())
            for (GameObject* bg : archery->backGround)
                if (auto* sprite = bg ? bg->getComponent<SpriteRenderer>() : nullptr)
                    pictures_.emplace_back(bg, sprite->color());
    for (auto [bg, own] : pictures_)
        if (auto* sprite = bg->getComponent<SpriteRenderer>())
            sprite->setColor({own.r * c.r, own.g * c.g, own.b * c.b, own.a});
}

void ArcheryWeapon::restoreSky(Camera* cam, const Color& sky) {
    if (cam) cam->backgroundColor = sky;
    for (auto [bg, own] : pictures_)
        if (auto* sprite = bg->getComponent<SpriteRenderer>()) sprite->setColor(own);
}

void ArcheryWeapon::describe(nlohmann::json& out) const {
    out["activeLevel"] = activeLevel;
    out["activeTime"] = activeTime;
}

}  // namespace tvm
