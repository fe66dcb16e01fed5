/*
 * Plays timed bursts of flame under a darkened sky. start() takes the timing and the number of
 * flames from the weapon's level, and update() starts a burst() routine at each interval until the
 * active time is over. All flames share one set of frame objects, which a burst moves into place
 * one at a time and parks again.
 */
#include "archery/W10_fire.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "archery/Archery.h"
#include "archery/ArcherySky.h"
#include "archery/WeaponCatalogue.h"
#include "archery/WeaponParts.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"

namespace tvm {
namespace {

// Flames alternate between the left bank (x 0) and the right (x 8.5, mirrored), each lower.
constexpr std::array<float, 5> kX{0, 8.5f, 0, 8.5f, 0};
constexpr std::array<float, 5> kY{4, 2.5f, 1, -0.5f, -2};
constexpr std::array<float, 5> kScale{1.28f, -1.28f, 1.28f, -1.28f, 1.28f};
// Both tables are indexed by level - 1. Level 3 lasts 30 s with a burst of three flames every 4 s.
constexpr std::array kActiveTime{20.0, 25.0, 30.0, 35.0, 40.0};
constexpr std::array kFreq{2.0, 3.0, 4.0, 5.0, 6.0};

}  // namespace

void W10_fire::start() {
    const int level = beginLife(10);
    activeTime = kActiveTime[std::size_t(level - 1)];
    freq = kFreq[std::size_t(level - 1)];
    no_of_flame = level;
    for (std::size_t j = 0; j < 5; ++j) {
        xPos[j] = kX[j];
        yPos[j] = kY[j];
        xScale[j] = kScale[j];
    }
    // A full timer makes the first burst start in the first update instead of one interval later.
    genTimer = freq;
    fireTimer = 0;
    for (GameObject* f : flames)
        if (f) f->transform().setPosition(kParked);
    // A fixed colour, not the camera's present one, which another weapon may have darkened
    // already.
    camColor = Archery::kSkyColor;
    paintSky(cam, ArcherySky::kBlack);
    Sound_fire = soundOf(WeaponCatalogue::weapon(10).soundObject);
}

void W10_fire::update() {
    const double dt = engine().deltaTime();
    genTimer += dt;
    if (genTimer >= freq) {
        startRoutine(burst());
        genTimer = 0;
    }
    fireTimer += dt;
    if (fireTimer >= activeTime) {
        // A burst may still be waiting between frames; it must not move them after the weapon has
        // ended.
        stopAllRoutines();
        restoreSky(cam, camColor);
        endLife();
    }
}

// A flame takes 12 x 0.08 = 0.96 s, so five take about 4.8 s, within level 5's interval of 6 s.
// Keep it so when changing the times: overlapping bursts would pull the same frames from each
// other.
Routine W10_fire::burst() {
    for (int j = 0; j < no_of_flame; ++j) {
        const auto k = std::size_t(j);
        playSound(Sound_fire);
        for (GameObject* frame : flames) {
            if (!frame) continue;
            frame->transform().setPosition({xPos[k], yPos[k], 0});
            frame->transform().setLocalScale({xScale[k], 1, 1});
            co_await WaitSeconds{kFrameSec};
            frame->transform().setPosition(kParked);
        }
    }
}

// The copy must move its own frames, not those of the template it was made from.
void W10_fire::onCopied(const CopyMap& map) {
    for (GameObject*& f : flames) remap(f, map);
}

void W10_fire::describe(nlohmann::json& out) const {
    ArcheryWeapon::describe(out);
    out["freq"] = freq;
    out["no_of_flame"] = no_of_flame;
    out["fireTimer"] = fireTimer;
}

// Twelve flame frames, each a jet from its source at the frame's position to the right (mirrored
// by the weapon for the right bank), waiting out of view; the whole jet burns.
GameObject& W10_fire::buildTemplate(Scene& scene, GameObject& group, Camera& camera) {
    GameObject& root = WeaponParts::root(scene, group, "W10_fire");
    auto& weapon = root.addComponent<W10_fire>();
    weapon.cam = &camera;
    for (int i = 0; i < W10_fire::kFrames; ++i) {
        // The jet grows over the first five frames and shrinks over the last three: length 1.56 at
        // i = 0, 7.8 from i = 4 to 8, and 3.12 at i = 11.
        const float grow = std::min(1.0f, float(i + 1) / 5) * (1 - float(std::max(0, i - 8)) * 0.2f);
        const float length = 7.8f * grow;
        GameObject& frame = scene.createObject("flame" + std::to_string(i + 1), &root);
        frame.setTag("FireFlame");
        frame.transform().setPosition(W10_fire::kParked);
        WeaponParts::picture(scene, "flamePicture" + std::to_string(i + 1), "weapon_flame" + std::to_string(i + 1),
                             {8, 2}, {4, 0, 0}, &frame, SceneKit::kOrderWeapon + 2);
        auto& c = frame.addComponent<BoxCollider2D>(Vec2{length, 1.2f});
        // Half the length as offset keeps the near end at the source while the jet grows.
        c.offset = {length / 2, 0};
        c.isTrigger = true;
        weapon.flames[std::size_t(i)] = &frame;
    }
    return root;
}

}  // namespace tvm
