#pragma once
// The archery lesson: Tovin alone raises and draws his bow while one finger shows the drag.
// Loops while its figure is shown.

#include "frontend/LessonFigure.h"
#include "platform/core/Component.h"

namespace tvm {

class Archery_HTP : public Component {
    TVM_COMPONENT(Archery_HTP)
public:
    /// The lesson's finger, as the front page's builder names it.
    static constexpr const char* kFinger = "archfinger1";

    /// Start request: when true the lesson (re)starts and the flag is cleared.
    bool isArchery_AnimEnd = false;

    void start() override;
    void update() override;
    void describe(nlohmann::json& fields) const override;

private:
    Routine lesson();

    LessonFigure tovin;
    GameObject* finger1 = nullptr;
};

}  // namespace tvm
