#pragma once
// The discus: it flies diagonally and bounces inside a rectangle over the river, spinning, for
// its active time, with its whirring sound.

#include "archery/ArcheryWeapon.h"

namespace tvm {

class W1_chakra : public ArcheryWeapon {
    TVM_COMPONENT(W1_chakra)
public:
    /// The rectangle it bounces in, world units.
    static constexpr double kMinX = 0.75, kMaxX = 8.25, kMinY = -2.5, kMaxY = 4.8;
    /// How fast the picture spins, degrees per second (clockwise).
    static constexpr float kSpinDegPerSec = -720;

    /// Units per second on each axis, set from the level.
    double speed = 1;
    double posX = 0.76;
    double posY = 0;
    int xDirection = 1;
    int yDirection = 1;
    /// Seconds since start.
    double chakraTimer = 0;
    /// The spinning discus, the killing part; supplied by the scene.
    GameObject* chakra = nullptr;
    AudioSource* Sound_chakra = nullptr;

    /// Makes the weapon's hidden template under group, the scene's "Weapons".
    static GameObject& buildTemplate(Scene& scene, GameObject& group, Camera& camera);

    void start() override;
    void update() override;
    void onCopied(const CopyMap& map) override;
    void describe(nlohmann::json& out) const override;
};

}  // namespace tvm
