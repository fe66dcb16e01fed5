#pragma once
// The pale trail behind a life bar: when the bar drops, the trail keeps the old length for a
// moment and then shrinks to the bar, so the lost life shows as a bright piece that drains away.
// It follows the bar's x scale and never changes the bar itself.

#include <string>

#include "platform/core/Component.h"

namespace tvm {

class LifeBarTrail : public Component {
    TVM_COMPONENT(LifeBarTrail)
public:
    /// The life bar's object name (its x scale is the length); scene data.
    std::string barName;
    /// Seconds the trail waits before it drains, and how fast it drains (x scale per second).
    double delaySec = 0.35;
    double drainPerSec = 520;
    /// The trail's current length and how long it has waited.
    double length = 0;
    double waited = 0;

    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;

private:
    GameObject* bar_ = nullptr;
};

}  // namespace tvm
