#pragma once
// A text that rises from where it was shown and fades out, then hides itself: the hit and bonus
// numbers over the duel field. Its users restart it by setting myScoreY = 0, alphaValue = 1 and
// posY, and showing it. It ignores any pause.

#include "platform/core/Component.h"

namespace tvm {

class ScorePop : public Component {
    TVM_COMPONENT(ScorePop)
public:
    /// Current height above posY, world units.
    double myScoreY = 0;
    /// Base height, world units.
    double posY = 0;
    /// Rise in world units per second; supplied by the scene.
    double popSpeed = 1;
    /// Height above posY at which the text vanishes; supplied by the scene.
    double upperLimit = 1;
    /// Opacity.
    double alphaValue = 1;

    void update() override;
    void describe(nlohmann::json& out) const override;
};

}  // namespace tvm
