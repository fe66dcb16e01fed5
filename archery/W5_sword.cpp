/*
 * Swings one of three swords, picked by level, to and fro about its hilt until the weapon's time
 * is up. start takes the level's row and resets the timers; update then turns the sword, reverses
 * it after each swing and starts the delayed swish. The sweep is even only because buildTemplate
 * leaves every sword at -100 degrees, an angle start does not set again.
 */
#include "archery/W5_sword.h"

#include <nlohmann/json.hpp>
#include <string>

#include "archery/WeaponCatalogue.h"
#include "archery/WeaponParts.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"

namespace tvm {
namespace {

struct SwordLevel {
    int sword;
    double activeTime;
};

// Rows are levels 1 to 5, hence the level less 1 as index in start: level 3 gives sword 1, the
// middle length, for 40 seconds.
constexpr std::array<SwordLevel, 5> kLevels{{{0, 30}, {0, 35}, {1, 40}, {1, 45}, {2, 50}}};

}  // namespace

void W5_sword::start() {
    const SwordLevel& level = kLevels[std::size_t(beginLife(5) - 1)];
    activeSword = level.sword;
    activeTime = level.activeTime;
    direction = 1;
    dirTimer = 0;
    swordTimer = 0;
    for (int i = 0; i < 3; ++i)
        if (GameObject* s = swords[std::size_t(i)]) s->setActive(i == activeSword);
    Sound_sword = soundOf(WeaponCatalogue::weapon(5).soundObject);
}

void W5_sword::update() {
    const double dt = engine().deltaTime();
    if (GameObject* sword = swords[std::size_t(activeSword)]) {
        Transform& t = sword->transform();
        // 100 degrees per second for 2 seconds makes 200 degrees, so the first swing runs from
        // -100 to about +100.
        t.setRotation(t.rotation() + float(direction) * kDegPerSec * float(dt));
    }
    dirTimer += dt;
    if (dirTimer >= kSwingSec) {
        dirTimer = 0;
        direction = -direction;
        startRoutine(swish());
    }
    swordTimer += dt;
    if (swordTimer >= activeTime) endLife();
}

Routine W5_sword::swish() {
    co_await WaitSeconds{kSoundDelaySec};
    playSound(Sound_sword);
}

void W5_sword::onCopied(const CopyMap& map) {
    // The swords are children of the weapon, so a copy's pointers have to follow to the copy's own
    // children.
    for (GameObject*& s : swords) remap(s, map);
}

void W5_sword::describe(nlohmann::json& out) const {
    ArcheryWeapon::describe(out);
    out["activeSword"] = activeSword;
    out["direction"] = direction;
    out["dirTimer"] = dirTimer;
    out["swordTimer"] = swordTimer;
}

// Three swords of growing length hanging from a pivot above the view, starting turned 100
// degrees to the left so that their sweep is even about the vertical; the whole blade kills.
GameObject& W5_sword::buildTemplate(Scene& scene, GameObject& group, Camera&) {
    GameObject& root = WeaponParts::root(scene, group, "W5_sword");
    auto& weapon = root.addComponent<W5_sword>();
    const float lengths[3] = {4.2f, 5.2f, 6.4f};
    for (int i = 0; i < 3; ++i) {
        const float length = lengths[i];
        GameObject& sword = scene.createObject("sword" + std::to_string(i + 1), &root);
        sword.transform().setPosition({3.875f, 5.6f, 0});
        sword.transform().setRotation(-100);
        WeaponParts::picture(scene, "swordPicture" + std::to_string(i + 1), "weapon_sword",
                             {0.7f * length / 4.2f, length}, {0, -length / 2, 0}, &sword);
        // The box covers the middle 80 percent of the length: at 4.2 it is 3.36 long, from 0.42 to
        // 3.78 below the pivot.
        WeaponParts::killer(sword, "Weapon", BoxCollider2D({0.45f, length * 0.8f})).offset = {0, -length * 0.5f};
        weapon.swords[std::size_t(i)] = &sword;
    }
    return root;
}

}  // namespace tvm
