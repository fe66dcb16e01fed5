#pragma once
// The picture a released quiver leaves by the archer: the quiver itself lives for one frame, so
// this copy of its picture rises a little and fades out over a second, showing the player where
// the new arrows came from. It ignores any pause and removes itself.

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace tvm {

class QuiverShow : public Component {
    TVM_COMPONENT(QuiverShow)
public:
    /// Seconds it is seen, the last kFadeSec of them fading; rise speed in world units per second.
    static constexpr double kLifeSec = 1.2;
    static constexpr double kFadeSec = 0.5;
    static constexpr double kRisePerSec = 0.6;

    /// Seconds since it started.
    double shownFor = 0;

    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;

private:
    Color own_;
};

}  // namespace tvm
