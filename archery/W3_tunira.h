#pragma once
// The quiver: adds 3 arrows per level to the archer's stock at once, redraws the arrow row and
// vanishes in its first frame, leaving its picture to fade by the archer. It does not hold the
// game over back.

#include "archery/ArcheryWeapon.h"

namespace tvm {

class W3_tunira : public ArcheryWeapon {
    TVM_COMPONENT(W3_tunira)
public:
    /// Arrows added per level.
    static constexpr int kArrowsPerLevel = 3;

    /// Arrows this quiver added.
    int addedArrows = 0;

    /// Makes the weapon's hidden template under group, the scene's "Weapons".
    static GameObject& buildTemplate(Scene& scene, GameObject& group, Camera& camera);

    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;
};

}  // namespace tvm
