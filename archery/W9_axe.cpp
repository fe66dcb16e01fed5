/*
 * Swings the first few of five scene-supplied axes together, reversing them on a shared timer
 * until the level's time is up. start() sets the count and shows those axes, and update() turns
 * just that many.
 */
#include "archery/W9_axe.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace tvm {
namespace {

constexpr std::array kActiveTime{25.0, 30.0, 35.0, 40.0, 45.0};

}  // namespace

void W9_axe::start() {
    const int level = beginLife(9);
    // The level doubles as the count: level 3 shows axe[0] to axe[2]. It must stay within 1 to 5,
    // the size of axe and kActiveTime.
    unlockedAxe = level;
    activeTime = kActiveTime[std::size_t(level - 1)];
    direction = -1;
    dirTimer = 0;
    axeTimer = 0;
    for (int i = 0; i < 5; ++i)
        if (GameObject* a = axe[std::size_t(i)]) a->setActive(i < unlockedAxe);
    Sound_axe = soundOf("AxeSound");
}

void W9_axe::update() {
    const double dt = engine().deltaTime();
    for (int i = 0; i < unlockedAxe; ++i)
        if (GameObject* a = axe[std::size_t(i)])
            a->transform().setRotation(a->transform().rotation() + float(direction) * kDegPerSec * float(dt));
    dirTimer += dt;
    if (dirTimer >= kSwingSec) {
        direction = -direction;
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

}  // namespace tvm
