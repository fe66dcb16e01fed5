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
