#pragma once
// The duel lesson: both archers raise their bows from 0 to 65 degrees while a finger for each
// moves down, then draw through the ten bow frames while the fingers move away from each other,
// with the speed and angle readout counting along. Loops while its figures are shown.

#include "frontend/LessonFigure.h"
#include "platform/core/Component.h"

namespace tvm {

class Label;

class TVM_HTP : public Component {
    TVM_COMPONENT(TVM_HTP)
public:
    /// The lesson's fingers and its speed and angle labels, as the front page's builder names them.
    static constexpr const char* kFinger1 = "finger1";
    static constexpr const char* kFinger2 = "finger2";
    static constexpr const char* kSpeedText = "Speed_text";
    static constexpr const char* kAngleText = "Angle_text";

    /// Start request: when true the lesson (re)starts and the flag is cleared.
    bool isTVM_AnimEnd = false;
    int speed = 0;
    int angle = 0;

    void start() override;
    void update() override;
    void describe(nlohmann::json& fields) const override;

private:
    Routine lesson();
    void setLabel(Label* label, int value);

    LessonFigure tovin;
    LessonFigure murak;
    GameObject* finger1 = nullptr;
    GameObject* finger2 = nullptr;
    Label* speedText = nullptr;
    Label* angleText = nullptr;
};

}  // namespace tvm
