#pragma once
// A splash left by a killed devil: its six children are its frames, each shown for 0.05 seconds
// in turn; then the splash removes itself. It ignores any pause.

#include "platform/core/Component.h"

namespace tvm {

class destroySplash : public Component {
    TVM_COMPONENT(destroySplash)
public:
    /// Frames of a splash and the seconds each is shown.
    static constexpr int kFrames = 6;
    static constexpr double kFrameSec = 0.05;

    void start() override;

private:
    Routine play();
};

}  // namespace tvm
