#pragma once
// The streak behind a flying arrow: the trail picture stretched from where the arrow was a few
// frames ago to where it is, clear at its tail and brightest at the arrow, so a shot reads as fast
// and heavy.
// Each look the arrow wears has its trail colour and width (a power arrow leaves its own, wider
// streak). The trail goes out while the arrow is hidden or stands still, and starts afresh when
// it jumps (put back on the bow).

#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vec3.h"

namespace tvm {

class ArrowTrail : public Component {
    TVM_COMPONENT(ArrowTrail)
public:
    /// A look of the arrow (its picture's name) and the trail it leaves.
    struct Look {
        std::string picture;
        Color color;
        float width = 1;  // times the streak's own height
    };

    /// Steps of the arrow the trail spans.
    static constexpr int kSteps = 10;
    /// The streak picture's length, world units.
    static constexpr float kPictureLength = 4;
    /// A step longer than this (world units) is a jump, not flight.
    static constexpr float kJump = 2.5f;

    /// The arrow followed; supplied by the scene.
    GameObject* arrow = nullptr;
    /// Its looks; a picture not listed leaves the first look's trail.
    std::vector<Look> looks;
    /// The streak: a sprite of the trail picture, kPictureLength long, pointing along +x; supplied
    /// by the scene.
    GameObject* streak = nullptr;

    /// After everything that moves arrows.
    int executionOrder() const override { return 1000; }
    void update() override;
    void describe(nlohmann::json& out) const override;

private:
    void hideStreak();
    std::vector<Vec3> points_;  // newest first
};

}  // namespace tvm
