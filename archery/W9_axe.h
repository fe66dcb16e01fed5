#pragma once
// The axes: one to five axes spin about their grips over the river, turning back every two
// seconds with a whoosh.

#include <array>

#include "archery/ArcheryWeapon.h"

namespace tvm {

class W9_axe : public ArcheryWeapon {
    TVM_COMPONENT(W9_axe)
public:
    /// Turn rate, degrees per second, and seconds between turns.
    static constexpr float kDegPerSec = 100;
    static constexpr double kSwingSec = 2;

    /// Axes used, set from the level.
    int unlockedAxe = 1;
    int direction = -1;
    double dirTimer = 0;
    /// Seconds since start.
    double axeTimer = 0;
    /// The five axes; supplied by the scene.
    std::array<GameObject*, 5> axe{};
    AudioSource* Sound_axe = nullptr;

    /// Makes the weapon's hidden template under group, the scene's "Weapons".
    static GameObject& buildTemplate(Scene& scene, GameObject& group, Camera& camera);

    void start() override;
    void update() override;
    void onCopied(const CopyMap& map) override;
    void describe(nlohmann::json& out) const override;
};

}  // namespace tvm
