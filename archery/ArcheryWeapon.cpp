/*
 * Gives every weapon the same start and end. beginLife takes the hold on the game over and settles
 * the level, while endLife lets go and destroys the object. onDestroy does the same letting go for
 * a weapon removed in another way, and holding_ and shade_ record what is still held so that
 * nothing is released twice. Sky changes go through one SkyShade found in the scene, which is told
 * which weapon is painting or leaving.
 */
#include "archery/ArcheryWeapon.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "archery/Archery.h"
#include "archery/QuitPauseGameover.h"
#include "archery/SkyShade.h"
#include "archery/WeaponCatalogue.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/settings/SettingsStore.h"

namespace tvm {

int ArcheryWeapon::beginLife(int number, bool holdsGameOver) {
    gameOverScript = requiredComponent<QuitPauseGameover>("QuitPauseGameover");
    // The holding_ test keeps a second call from reporting the same weapon as started twice, since
    // only one weaponEnded would follow.
    if (holdsGameOver && gameOverScript && !holding_) {
        gameOverScript->weaponStarted();
        holding_ = true;
    }
    // The store sells levels 1 to 5; a damaged value must still give a weapon that ends.
    activeLevel = std::clamp(engine().settings().read(WeaponCatalogue::levelKey(number)), 1, 5);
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
    // shade_ is set only between painting and letting go, so a weapon that never painted, or has
    // already restored the sky, leaves it alone here.
    if (shade_) restoreSky(shadeCam_, Archery::kSkyColor);
}

AudioSource* ArcheryWeapon::soundOf(const std::string& objectName) const {
    GameObject* o = required(objectName);
    return o ? o->getComponent<AudioSource>() : nullptr;
}

void ArcheryWeapon::playSound(AudioSource* sound) const {
    if (sound) sound->play();
}

void ArcheryWeapon::remap(GameObject*& object, const CopyMap& map) {
    // A pointer that is not in the map stays as it is, so a reference to an object outside the
    // template survives the copying.
    if (auto it = map.find(object); it != map.end()) object = it->second;
}

void ArcheryWeapon::paintSky(Camera* cam, const Color& c) {
    if (!shade_) {
        shade_ = scene().findComponent<SkyShade>();
        // A scene built without one still gets its sky back: the shade then lives on the camera.
        if (!shade_ && cam) shade_ = &cam->gameObject().addComponent<SkyShade>();
        if (!shade_) {
            if (cam) cam->backgroundColor = c;
            return;
        }
    }
    // Kept because onDestroy gets no camera passed to it.
    shadeCam_ = cam;
    shade_->paint(*this, cam, c);
}

void ArcheryWeapon::restoreSky(Camera* cam, const Color& sky) {
    if (shade_)
        shade_->leave(*this, cam, sky);
    else if (cam)
        cam->backgroundColor = sky;
    shade_ = nullptr;
}

void ArcheryWeapon::describe(nlohmann::json& out) const {
    out["activeLevel"] = activeLevel;
    out["activeTime"] = activeTime;
}

}  // namespace tvm
