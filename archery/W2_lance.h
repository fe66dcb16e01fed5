#pragma once
// The lances: one to three lances that stab down from above the view again and again, falling
// fast and speeding up, then climbing back slowly; at levels 2 to 5 they change columns at every
// top, so that each stab strikes elsewhere.

#include <array>

#include "archery/ArcheryWeapon.h"

namespace tvm {

class W2_lance : public ArcheryWeapon {
    TVM_COMPONENT(W2_lance)
public:
    /// The lances' height at a top and at a bottom, world units.
    static constexpr double kTopY = 7.72, kBottomY = 2.29;
    /// x of a lance parked outside the view.
    static constexpr double kParkedX = -20;

    /// Lances shown, set from the level.
    int shownLances = 1;
    /// Each lance's x, and their common height.
    std::array<double, 3> posX{};
    double posY = kTopY;
    double speed = 10;
    int direction = 1;
    /// 1 before an odd-numbered top, -1 before an even-numbered one.
    int hit = 1;
    /// Seconds since start.
    double lanceTimer = 0;
    /// The three lances, the killing parts; supplied by the scene.
    std::array<GameObject*, 3> lances{};
    AudioSource* Sound_lance = nullptr;

    /// Makes the weapon's hidden template under group, the scene's "Weapons".
    static GameObject& buildTemplate(Scene& scene, GameObject& group, Camera& camera);

    void start() override;
    void update() override;
    void onCopied(const CopyMap& map) override;
    void describe(nlohmann::json& out) const override;
};

}  // namespace tvm
