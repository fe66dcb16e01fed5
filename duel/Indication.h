#pragma once
// The marker bobbing over the archer whose turn it is: it sinks at `speed` and jumps back up to
// highestY whenever it reaches lowestY. Runs while shown, also while the duel is paused.

#include "platform/core/Component.h"

namespace tvm {

class Indication : public Component {
    TVM_COMPONENT(Indication)
public:
    /// World units per second the marker sinks; supplied by the scene.
    double speed = 1;
    /// Current height, world units.
    double yPos = 0;
    /// Where each bob starts and ends, world heights; supplied by the scene.
    double highestY = 0;
    double lowestY = 0;

    void update() override;
    void describe(nlohmann::json& out) const override;
};

}  // namespace tvm
