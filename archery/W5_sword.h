#pragma once
// The sword: one great sword, pivoted at its hilt, sweeps to and fro over the river, turning
// back every two seconds with a swish.

#include <array>

#include "archery/ArcheryWeapon.h"
#include "platform/core/Routine.h"

namespace tvm {

class W5_sword : public ArcheryWeapon {
    TVM_COMPONENT(W5_sword)
public:
    /// Turn rate, degrees per second, and seconds between turns.
    static constexpr float kDegPerSec = 100;
    static constexpr double kSwingSec = 2;
    /// The swish comes this long after the sword turns back.
    static constexpr double kSoundDelaySec = 0.3;

    /// The sword used, 0 to 2, set from the level.
    int activeSword = 0;
    int direction = 1;
    double dirTimer = 0;
    /// Seconds since start.
    double swordTimer = 0;
    /// The three swords; supplied by the scene.
    std::array<GameObject*, 3> swords{};
    AudioSource* Sound_sword = nullptr;

    /// Makes the weapon's hidden template under group, the scene's "Weapons".
    static GameObject& buildTemplate(Scene& scene, GameObject& group, Camera& camera);

    void start() override;
    void update() override;
    void onCopied(const CopyMap& map) override;
    void describe(nlohmann::json& out) const override;

private:
    Routine swish();
};

}  // namespace tvm
