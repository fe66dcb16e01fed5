#pragma once
// Fire: under a black sky, bursts of flame roar in from alternate sides of the river, each flame
// a twelve-frame animation, one to five flames a burst. The sky comes back when the weapon ends.

#include <array>

#include "archery/ArcheryWeapon.h"
#include "platform/core/Color.h"
#include "platform/core/Routine.h"
#include "platform/core/Vec3.h"

namespace tvm {

class Camera;

class W10_fire : public ArcheryWeapon {
    TVM_COMPONENT(W10_fire)
public:
    /// Frames of a flame, and seconds each is shown.
    static constexpr int kFrames = 12;
    static constexpr double kFrameSec = 0.08;
    /// Where a frame waits, out of view.
    static constexpr Vec3 kParked{-20, 6, 0};

    /// Seconds between bursts and flames a burst, set from the level.
    double freq = 2;
    int no_of_flame = 1;
    /// Where each flame of a burst stands and its horizontal scale (negative: mirrored).
    std::array<float, 5> xPos{};
    std::array<float, 5> yPos{};
    std::array<float, 5> xScale{};
    double genTimer = 0;
    /// Seconds since start.
    double fireTimer = 0;
    /// The twelve flame frames, tagged "FireFlame"; supplied by the scene.
    std::array<GameObject*, kFrames> flames{};
    /// The scene's camera, supplied by the scene, and the sky colour it is given back.
    Camera* cam = nullptr;
    Color camColor;
    AudioSource* Sound_fire = nullptr;

    /// Makes the weapon's hidden template under group, the scene's "Weapons".
    static GameObject& buildTemplate(Scene& scene, GameObject& group, Camera& camera);

    void start() override;
    void update() override;
    void onCopied(const CopyMap& map) override;
    void describe(nlohmann::json& out) const override;

private:
    Routine burst();
};

}  // namespace tvm
