#pragma once
// Lightning: the sky goes black and bolts of five to eleven chained segments strike again and
// again, each strike flashing the sky white; the sky comes back when the weapon ends.

#include <array>

#include "archery/ArcheryWeapon.h"
#include "platform/core/Color.h"
#include "platform/core/Routine.h"

namespace tvm {

class Camera;

class W7_lightning : public ArcheryWeapon {
    TVM_COMPONENT(W7_lightning)
public:
    /// The most segments in a bolt.
    static constexpr int kMaxBeams = 12;

    /// Seconds between strikes, set from the level.
    double freq = 4;
    double freqTimer = 0;
    /// Segments of the next bolt, 5 to 11.
    int no_of_beam = 5;
    /// Seconds since start.
    double lightningTimer = 0;
    std::array<GameObject*, kMaxBeams> lightBeams{};
    /// The segment template, its first child at the segment's far end; found in the weapon's tree.
    GameObject* Bajra = nullptr;
    /// The scene's camera, supplied by the scene, and the sky colour it is given back.
    Camera* cam = nullptr;
    Color camColor;
    AudioSource* Sound_lightning = nullptr;

    /// Makes the weapon's hidden template under group, the scene's "Weapons".
    static GameObject& buildTemplate(Scene& scene, GameObject& group, Camera& camera);

    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;

private:
    Routine strike();
    void sky(const Color& c);
};

}  // namespace tvm
