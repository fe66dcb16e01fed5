/*
 * Turns one of three scene-supplied swords back and forth for a time set by the level. start()
 * picks the sword and resets the timers; update() then rotates it and, at each reversal, launches
 * swish(), whose wait lets the sound trail the turn without holding up the frame.
 */
#include "archery/W5_sword.h"

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace tvm {
namespace {

struct SwordLevel {
    int sword;
    double activeTime;
};

// Indexed by level minus one: level 3 takes {1, 40}, the middle sword for 40 seconds.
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
    Sound_sword = soundOf("BarrowSound");
}

void W5_sword::update() {
    const double dt = engine().deltaTime();
    if (GameObject* sword = swords[std::size_t(activeSword)]) {
        Transform& t = sword->transform();
        t.setRotation(t.rotation() + float(direction) * kDegPerSec * float(dt));
    }
    dirTimer += dt;
    if (dirTimer >= kSwingSec) {
        // One sweep covers about 200 degrees: 100 per second for 2 seconds.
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
    // start() doesn't look the swords up, so a copy relies on this for its pointers.
    for (GameObject*& s : swords) remap(s, map);
}

void W5_sword::describe(nlohmann::json& out) const {
    ArcheryWeapon::describe(out);
    out["activeSword"] = activeSword;
    out["direction"] = direction;
    out["dirTimer"] = dirTimer;
    out["swordTimer"] = swordTimer;
}

}  // namespace tvm
