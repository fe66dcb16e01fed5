#pragma once
// The lamp of a room that waits for its second player: the glow behind it (its child "LampGlow")
// swells and fades, again and again, while the lamp is shown. It goes with the lobby's room card,
// so each copy of the card carries its own lamp.

#include "platform/core/Component.h"

namespace tvm {

class WaitingLamp : public Component {
    TVM_COMPONENT(WaitingLamp)
public:
    /// Seconds of one swell and fade.
    static constexpr double kPeriodSec = 1.6;
    /// The glow's opacity and scale at their lowest and highest.
    static constexpr float kDimmest = 0.15f, kBrightest = 1.f, kSmallest = 0.72f, kLargest = 1.f;

    /// Seconds since the lamp was lit.
    double elapsed = 0;

    void update() override;
    void describe(nlohmann::json& out) const override;
};

}  // namespace tvm
