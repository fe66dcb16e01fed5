/*
 * Stabs one to three lances down and draws them up again until the active time is over. They share
 * one height, speed and direction, while each has its own x. update() places them first and then
 * looks for a turning point, so a new x or direction shows in the next frame. The x positions
 * change only at a top.
 */
#include "archery/W2_lance.h"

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

using Column = std::array<double, 3>;
constexpr double kOut = W2_lance::kParkedX;

// One level's settings. shown is the largest number of lances any of its columns uses, and kOut
// parks a lance that a column leaves out.
struct LanceLevel {
    double activeTime;
    int shown;
    Column start, oddTop, evenTop;
};

// At level 3 two lances fall at x 0.75 and 7 on odd tops; on even tops one falls at 3.875 and the
// other is parked.
constexpr std::array<LanceLevel, 5> kLevels{{
    {20, 1, {3.875, kOut, kOut}, {3.875, kOut, kOut}, {3.875, kOut, kOut}},
    {25, 1, {2, kOut, kOut}, {5.75, kOut, kOut}, {2, kOut, kOut}},
    {30, 2, {3.875, kOut, kOut}, {0.75, 7, kOut}, {3.875, kOut, kOut}},
    {35, 2, {2.833, 4.916, kOut}, {0.75, 7, kOut}, {2.833, 4.916, kOut}},
    {40, 3, {2.3125, 5.4375, kOut}, {0.75, 3.875, 7}, {2.3125, 5.4375, kOut}},
}};

}  // namespace

void W2_lance::start() {
    const LanceLevel& level = kLevels[std::size_t(beginLife(2) - 1)];
    activeTime = level.activeTime;
    shownLances = level.shown;
    posX = level.start;
    for (int i = 0; i < 3; ++i)
        if (lances[std::size_t(i)]) lances[std::size_t(i)]->setActive(i < shownLances);
    posY = kTopY;
    speed = 10;
    direction = 1;
    hit = 1;
    lanceTimer = 0;
    Sound_lance = soundOf(WeaponCatalogue::weapon(2).soundObject);
}

void W2_lance::update() {
    const double dt = engine().deltaTime();
    for (int i = 0; i < shownLances; ++i)
        if (GameObject* lance = lances[std::size_t(i)])
            lance->transform().setPosition({float(posX[std::size_t(i)]), float(posY), 0});
    const double firstY = lances[0] ? double(lances[0]->transform().position().y) : posY;
    if (firstY >= kTopY) {
        speed = 10;
        direction = -1;
        if (activeLevel >= 2) {
            const LanceLevel& level = kLevels[std::size_t(activeLevel - 1)];
            // hit flips between 1 and -1 at each top. At level 2 the first stab falls at x 5.75,
            // the next at 2, then 5.75 again; the start column holds only until the first top.
            // Level 1 has a single column, so it skips this.
            posX = hit == 1 ? level.oddTop : level.evenTop;
            hit = -hit;
        }
    } else if (firstY <= kBottomY) {
        // The stab is heard once, when the lances turn, not again in each frame they need to
        // climb back above the bottom.
        if (direction == -1) playSound(Sound_lance);
        speed = 1;
        direction = 1;
    }
    posY += speed * direction * dt;
    // A fall starts at 10 units per second and a climb at 1, and both gain 5 per second until the
    // next turn.
    speed += 5 * dt;
    lanceTimer += dt;
    if (lanceTimer >= activeTime) endLife();
}

// Without this the copy would go on moving the template's lances.
void W2_lance::onCopied(const CopyMap& map) {
    for (GameObject*& lance : lances) remap(lance, map);
}

void W2_lance::describe(nlohmann::json& out) const {
    ArcheryWeapon::describe(out);
    out["posX"] = posX;
    out["posY"] = posY;
    out["speed"] = speed;
    out["direction"] = direction;
    out["hit"] = hit;
    out["lanceTimer"] = lanceTimer;
}

// Three lances hanging point down, 4.4 units long, their centre at the weapon's height: above
// the view at a top, reaching down to y = 0.1 at a bottom. The head kills.
GameObject& W2_lance::buildTemplate(Scene& scene, GameObject& group, Camera&) {
    GameObject& root = WeaponParts::root(scene, group, "W2_lance");
    auto& weapon = root.addComponent<W2_lance>();
    for (int i = 0; i < 3; ++i) {
        GameObject& lance = WeaponParts::picture(scene, "lance" + std::to_string(i + 1), "weapon_lance", {0.55f, 4.4f},
                                                 {float(W2_lance::kParkedX), float(W2_lance::kTopY), 0}, &root);
        // The lance reaches 2.2 units below its centre. A box 1.6 high centred at -1.4 covers -2.2
        // to -0.6, the head, and leaves the shaft harmless.
        WeaponParts::killer(lance, "Weapon", BoxCollider2D({0.45f, 1.6f})).offset = {0, -1.4f};
        weapon.lances[std::size_t(i)] = &lance;
    }
    return root;
}

}  // namespace tvm
