#pragma once
// A devil's point pop-up: when it starts it adds its own number to the score, moves under the
// scene's "Canvas" where it is drawn over the field, turns white while the sky is black, and
// removes itself after a second.

#include "platform/core/Component.h"

namespace tvm {

class hitPointText : public Component {
    TVM_COMPONENT(hitPointText)
public:
    /// Seconds a pop-up stays.
    static constexpr double kLifeSec = 1;

    void start() override;

private:
    Routine removeLater();
};

}  // namespace tvm
