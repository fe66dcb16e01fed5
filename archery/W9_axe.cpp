/*
 * Runs the axes from release to end. The level fixes at the start how many axes are active and how
 * long they last; each update then turns them together by frame time, reverses them on one timer
 * and ends the weapon on another. The template holds all five axes, and a copy swaps its pointers
 * for its own.
 */
#include "archery/W9_axe.h"

#include <nlohmann/json.hpp>
#include <string>

#include "archery/WeaponCatalogue.h"
#include "archery/WeaponParts.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"

namespace tvm {
namespace {

// Seconds the weapon lasts, at index level - 1: level 1 gives 25, level 5 gives 45.
constexpr std::array kActiveTime{25.0, 30.0, 35.0, 40.0, 45.0};

}  // namespace

void W9_axe::start() {
    const int level = beginLife(9);
    unlockedAxe = level;
    // Needs a level from 1 to 5; a level of 0 would wrap to a huge index.
    activeTime = kActiveTime[std::size_t(level - 1)];
    direction = -1;
    dirTimer = 0;
    axeTimer = 0;
    for (int i = 0; i < 5; ++i)
        if (GameObject* a = axe[std::size_t(i)]) a->setActive(i < unlockedAxe);
    Sound_axe = soundOf(WeaponCatalogue::weapon(9).soundObject);
}

void W9_axe::update() {
    const double dt = engine().deltaTime();
    for (int i = 0; i < unlockedAxe; ++i)
        if (GameObject* a = axe[std::size_t(i)])
            a->transform().setRotation(a->transform().rotation() + float(direction) * kDegPerSec * float(dt));
    dirTimer += dt;
    if (dirTimer >= kSwingSec) {
        direction = -direction;
        // Starting again from zero drops the overshoot, so a swing lasts up to a frame longer than
        // two seconds.
        dirTimer = 0;
        playSound(Sound_axe);
    }
    axeTimer += dt;
    if (axeTimer >= activeTime) endLife();
}

void W9_axe::onCopied(const CopyMap& map) {
    for (GameObject*& a : axe) remap(a, map);
}

void W9_axe::describe(nlohmann::json& out) const {
    ArcheryWeapon::describe(out);
    out["unlockedAxe"] = unlockedAxe;
    out["direction"] = direction;
    out["axeTimer"] = axeTimer;
}

// Five axes, each spinning about its grip with the blade 1.6 units out, spread over the river.
GameObject& W9_axe::buildTemplate(Scene& scene, GameObject& group, Camera&) {
    GameObject& root = WeaponParts::root(scene, group, "W9_axe");
    auto& weapon = root.addComponent<W9_axe>();
    const Vec3 grips[5] = {{3.9f, 2.6f, 0}, {1.6f, 0.2f, 0}, {6.2f, 0.2f, 0}, {1.6f, 3.8f, 0}, {6.2f, 3.8f, 0}};
    for (int i = 0; i < 5; ++i) {
        GameObject& axe = scene.createObject("axe" + std::to_string(i + 1), &root);
        axe.transform().setPosition(grips[i]);
        axe.transform().setRotation(float(72 * i));
        WeaponParts::picture(scene, "axePicture" + std::to_string(i + 1), "weapon_axe", {2.0f, 1.0f}, {0.98f, 0, 0},
                             &axe);
        // The offset is along the axe's own x, so turning the axe carries the box round the grip,
        // covering 1.15 to 2.05 units from it.
        WeaponParts::killer(axe, "Weapon", BoxCollider2D({0.9f, 0.9f})).offset = {1.6f, 0};
        weapon.axe[std::size_t(i)] = &axe;
    }
    return root;
}

}  // namespace tvm
