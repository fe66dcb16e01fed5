#pragma once
// The weight of a hit: a white flash where the arrow struck, growing and fading in a fifth of a
// second, and a short shake of the camera that dies away. It changes no rule, takes nothing from
// the random numbers (the shake follows a fixed wobble), and ignores any pause.

#include "platform/core/Component.h"
#include "platform/core/Vec3.h"

namespace tvm {

class HitImpact : public Component {
    TVM_COMPONENT(HitImpact)
public:
    /// Seconds the flash and the shake last.
    static constexpr double kFlashSec = 0.2, kShakeSec = 0.22;
    /// The flash: a hidden sprite of the flash picture; supplied by the scene.
    GameObject* flash = nullptr;
    /// The flash's largest size and the shake's first swing, world units; scene data.
    float flashSize = 1.6f;
    float shakeSwing = 0.12f;

    /// A hit at the point: flashes there and shakes the camera (when the scene has one) by
    /// strength times the swing.
    void strike(Vec3 at, float strength = 1);
    /// Whether a flash or a shake is under way.
    bool active() const { return flashLeft_ > 0 || shakeLeft_ > 0; }

    void update() override;
    void describe(nlohmann::json& out) const override;

private:
    double flashLeft_ = 0, shakeLeft_ = 0;
    float strength_ = 1;
    GameObject* camera_ = nullptr;
    Vec3 cameraHome_;
};

}  // namespace tvm
