/*
 * Plays the duel lesson: two archers move frame by frame in one coroutine while labels count the
 * angle and the speed. start() binds each figure to its side's tables and raises isTVM_AnimEnd;
 * update() turns that flag into one run of lesson(), which raises it again at its end, so passes
 * follow one another. homePage raises the same flag when the lesson is opened.
 */
#include "frontend/TVM_HTP.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/ui/Label.h"

namespace tvm {
namespace {

constexpr double kStepSec = 0.1;
constexpr float kFingerStep = 0.25f;

// Moves relative to where the object stands, so lesson() must first put the fingers at their start
// points; a null object is skipped.
void moveBy(GameObject* o, float dx, float dy) {
    if (!o) return;
    Vec3 p = o->transform().position();
    o->transform().setPosition({p.x + dx, p.y + dy, p.z});
}

}  // namespace

void TVM_HTP::start() {
    tovin.bowX = &BowTables::tovin_bowXposition;
    tovin.bowY = &BowTables::tovin_bowYposition;
    tovin.bowRotation = &BowTables::tovin_bowZrotation;
    murak.bowX = &BowTables::murak_bowXposition;
    murak.bowY = &BowTables::murak_bowYposition;
    murak.bowRotation = &BowTables::murak_bowZrotation;
    tovin.lookUp(scene(), "tovin");
    murak.lookUp(scene(), "murak");
    finger1 = required(kFinger1);
    finger2 = required(kFinger2);
    if (GameObject* o = required(kSpeedText)) speedText = o->getComponent<Label>();
    if (GameObject* o = required(kAngleText)) angleText = o->getComponent<Label>();
    speed = 0;
    angle = 0;
    isTVM_AnimEnd = true;
}

void TVM_HTP::update() {
    if (!isTVM_AnimEnd) return;
    isTVM_AnimEnd = false;
    startRoutine(lesson());
}

void TVM_HTP::setLabel(Label* label, int value) {
    if (label) label->setText(std::to_string(value));
}

Routine TVM_HTP::lesson() {
    if (finger1) finger1->transform().setPosition({-5.4f, -0.77f, 0});
    if (finger2) finger2->transform().setPosition({5.4f, -0.77f, 0});
    speed = 0;
    angle = 0;
    setLabel(speedText, 0);
    setLabel(angleText, 0);
    // A pass cut short when the lesson was closed may have left frames shown.
    tovin.hideAll();
    murak.hideAll();
    tovin.showBow(0, true);
    murak.showBow(0, true);

    for (int i = 0; i < BowTables::kBodyFrames; ++i) {
        for (LessonFigure* f : {&tovin, &murak}) {
            if (i > 0) f->showBody(i - 1, false);
            f->showBody(i, true);
            f->placeBow(0, i);
        }
        moveBy(finger1, 0, -kFingerStep);
        moveBy(finger2, 0, -kFingerStep);
        // Shown before it is raised: the label runs 0, 5 and so on to 65 over the fourteen frames,
        // and angle itself ends at 70.
        setLabel(angleText, angle);
        angle += 5;
        co_await WaitSeconds{kStepSec};
    }

    const int top = BowTables::kBodyFrames - 1;
    for (LessonFigure* f : {&tovin, &murak}) {
        f->showBody(top, false);
        f->showBody(top, true);
        f->showBow(0, false);
    }

    for (int j = 0; j < BowTables::kDrawFrames; ++j) {
        for (LessonFigure* f : {&tovin, &murak}) {
            if (j > 0) f->showBow(j - 1, false);
            f->showBow(j, true);
            f->placeBow(j, top);
        }
        moveBy(finger1, -kFingerStep, 0);
        moveBy(finger2, kFingerStep, 0);
        // Raised before it is shown, unlike the angle: the first drawn frame reads 20 and the
        // tenth 200.
        speed += 20;
        setLabel(speedText, speed);
        co_await WaitSeconds{kStepSec};
    }

    for (LessonFigure* f : {&tovin, &murak}) {
        f->showBow(BowTables::kDrawFrames - 1, false);
        f->showBody(top, false);
    }
    // update() begins the next pass from this; without it the lesson would play once and stop.
    isTVM_AnimEnd = true;
}

void TVM_HTP::describe(nlohmann::json& fields) const {
    fields["isTVM_AnimEnd"] = isTVM_AnimEnd;
    fields["speed"] = speed;
    fields["angle"] = angle;
}

}  // namespace tvm
