#pragma once
// The arrow shower: a shield spins at the middle of the field and shoots fans of arrows to the
// right, one arrow every quarter second, a new volley every six seconds.

#include <array>

#include "archery/ArcheryWeapon.h"

namespace tvm {

class W6_arrowShower : public ArcheryWeapon {
    TVM_COMPONENT(W6_arrowShower)
public:
    /// The most arrows in a volley.
    static constexpr int kMaxArrows = 11;
    /// Seconds between arrows and between volleys; x beyond which an arrow is gone.
    static constexpr double kArrowSec = 0.25, kVolleySec = 6, kGoneX = 11.15;
    /// The shield's turn, degrees per second, and the fan's step, degrees.
    static constexpr float kShieldDegPerSec = -100, kFanStepDeg = 5;

    /// Arrows per volley, set from the level.
    int no_of_arrow = 3;
    double speed = 10;
    double genTimer = 0;
    double castTimer = 0;
    /// Arrows of the current volley shot so far.
    int genNumber = 0;
    /// Heading of each arrow of a volley, degrees, and how far each has flown.
    std::array<double, kMaxArrows> tovinArrowAngle{};
    std::array<double, kMaxArrows> vx{};
    std::array<double, kMaxArrows> vy{};
    std::array<GameObject*, kMaxArrows> arrows{};
    /// Seconds since start.
    double shieldTimer = 0;
    /// The spinning shield and the arrow template; found in the weapon's own tree.
    GameObject* shield = nullptr;
    GameObject* arrowTemplate = nullptr;
    AudioSource* Sound_arrow = nullptr;

    /// Makes the weapon's hidden template under group, the scene's "Weapons".
    static GameObject& buildTemplate(Scene& scene, GameObject& group, Camera& camera);

    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;
};

}  // namespace tvm
