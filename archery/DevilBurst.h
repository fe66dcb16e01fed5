#pragma once
// What a killed devil bursts into, in its own skin's colour: a ring of light that widens and
// fades, and shards flung out all round, slowing and fading; then it removes itself. A copy of the
// scene's hidden template "DevilBurst" (the ring as child 0, the shards after it) is shown where
// the devil died. It takes nothing from the random numbers and ignores any pause.

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace tvm {

class DevilBurst : public Component {
    TVM_COMPONENT(DevilBurst)
public:
    /// Seconds the burst lasts; how far the shards fly and how wide the ring grows (its picture's
    /// size), world units.
    static constexpr double kSec = 0.45;
    static constexpr float kReach = 1.6f, kRingSize = 2.6f;

    /// The devil's colour.
    Color color;
    /// Seconds since it began.
    double elapsed = 0;

    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;

private:
    void place();
};

}  // namespace tvm
