#pragma once
// The counting coin of a bonus: on a copy of "BonusCoin" (child 0 the light, child 1 the label
// holding the bonus amount), it moves to the middle of the view over the field, turns and pulses
// the light for two seconds while the label counts from 0 up to the amount within about 0.8
// seconds, plays the coin sound, and removes itself. It ignores any pause.

#include <string>

#include "platform/core/Component.h"

namespace tvm {

class sunlightAnim : public Component {
    TVM_COMPONENT(sunlightAnim)
public:
    /// The scale a copy takes under the "Canvas", so that it stands in the world at its own size.
    static constexpr float kCanvasScale = 57.64f;

    /// Seconds since the animation started.
    double rotateTimer = 0;
    /// The light's scale: 0.5 at start, kept within 0 to 5; it changes by 0.05 every frame.
    double scales = 0.5;
    /// The bonus amount read from the label at start.
    int thePoint = 0;
    /// What is added to the count every frame.
    double incFraction = 0;
    /// The count shown, 0 to thePoint.
    double pointInc = 0;

    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;

private:
    GameObject* child(int i) const;
    void setCount(const std::string& text);
};

}  // namespace tvm
