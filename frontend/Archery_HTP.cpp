/*
 * Animates the archery lesson in passes that follow one another while update() keeps being called.
 * start() binds Tovin's bow tables, frames and finger, then raises isArchery_AnimEnd; update()
 * clears that flag and starts lesson(), which raises it again when done. Clearing it before the
 * start keeps a second pass from running beside the first.
 */
#include "frontend/Archery_HTP.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace tvm {
namespace {

constexpr double kStepSec = 0.1;
constexpr float kFingerStep = 0.25f;

}  // namespace

void Archery_HTP::start() {
    tovin.bowX = &BowTables::tovin_bowXposition;
    tovin.bowY = &BowTables::tovin_bowYposition;
    tovin.bowRotation = &BowTables::tovin_bowZrotation;
    tovin.lookUp(scene(), "archtovin");
    finger1 = required(kFinger);
    isArchery_AnimEnd = true;
}

void Archery_HTP::update() {
    if (!isArchery_AnimEnd) return;
    isArchery_AnimEnd = false;
    startRoutine(lesson());
}

Routine Archery_HTP::lesson() {
    Vec3 finger{-5.4f, -0.77f, 0};
    auto placeFinger = [&] {
        if (finger1) finger1->transform().setPosition(finger);
    };
    placeFinger();
    // A pass cut short when the lesson was closed may have left frames shown.
    tovin.hideAll();
    tovin.showBow(0, true);

    for (int i = 0; i < BowTables::kBodyFrames; ++i) {
        if (i > 0) tovin.showBody(i - 1, false);
        tovin.showBody(i, true);
        tovin.placeBow(0, i);
        // Fourteen steps of 0.25 bring the finger from y -0.77 to -4.27; the draw below then takes
        // it from x -5.4 to -7.9.
        finger.y -= kFingerStep;
        placeFinger();
        co_await WaitSeconds{kStepSec};
    }

    const int top = BowTables::kBodyFrames - 1;
    tovin.showBody(top, false);
    tovin.showBody(top, true);
    tovin.showBow(0, false);

    for (int j = 0; j < BowTables::kDrawFrames; ++j) {
        if (j > 0) tovin.showBow(j - 1, false);
        tovin.showBow(j, true);
        tovin.placeBow(j, top);
        finger.x -= kFingerStep;
        placeFinger();
        co_await WaitSeconds{kStepSec};
    }

    // Takes down the two frames still showing, so the next pass does not begin over them.
    tovin.showBow(BowTables::kDrawFrames - 1, false);
    tovin.showBody(top, false);
    isArchery_AnimEnd = true;
}

void Archery_HTP::describe(nlohmann::json& fields) const {
    fields["isArchery_AnimEnd"] = isArchery_AnimEnd;
}

}  // namespace tvm
