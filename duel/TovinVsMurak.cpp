/*
 * Runs the duel one frame at a time, with a pair of turn flags deciding which archer may aim,
 * shoot and have an arrow in flight. A human's finger and the computer's simulated one end in the
 * same release call, so both shots pass the same zone check. The wind and the chosen arrow type
 * are read at the moment of release. The flight goes on until isCollide is found set; ending the
 * shot then puts the arrow back, swaps the turn flags and clears what belonged to that shot.
 */
#include "duel/TovinVsMurak.h"

#include <nlohmann/json.hpp>

#include "duel/AimRules.h"
#include "duel/QuitAndPause.h"
#include "duel/powerArrowButtons.h"
#include "platform/core/Engine.h"
#include "platform/core/VirtualScreen.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Label.h"

namespace tvm {
namespace {

// Gives null for an index outside the list, so the caller can fall back instead of reading past
// the end.
GameObject* at(const std::vector<GameObject*>& list, int index) {
    return index >= 0 && std::size_t(index) < list.size() ? list[std::size_t(index)] : nullptr;
}

}  // namespace

void TovinVsMurak::start() {
    Engine& e = engine();
    SettingsStore& store = e.settings();
    readPointer();

    // All are hidden first, so only the chosen background is left showing.
    for (GameObject* bg : backGround) show(bg, false);
    // A theme number outside the seven (a damaged store) falls back to the first background.
    const int theme = store.read("Current_scene");
    show(at(backGround, theme) ? at(backGround, theme) : at(backGround, 0), true);

    powerArrowScript = requiredComponent<powerArrowButtons>("powerArrowButtons");
    lookUpRig();

    tovinTurn = true;
    murakTurn = false;

    windOn_ = store.read("isWindOn") == 1;
    show(speedAngleMonitor, windOn_);
    show(speedText ? &speedText->gameObject() : nullptr, windOn_);
    show(angleText ? &angleText->gameObject() : nullptr, windOn_);

    isBeginner = store.read("isForBeginner") == 1;
    isDoublePlayer = store.read("isDoublePlayer") == 1;

    // The computer's first target row and speed are drawn in two-player duels too, where
    // computerStep never runs. targetX is not taken from the draw and keeps its initial value.
    ComputerArcher::State computer;
    ComputerArcher::drawTargetRow(computer, e.random());
    autoX = ComputerArcher::kStartX;
    autoY = ComputerArcher::kStartY;
    targetY = computer.targetY;
    tempSpeed = computer.tempSpeed;

    quit_pause_script = requiredComponent<QuitAndPause>("QuitAndPause");
}

bool TovinVsMurak::paused() const { return quit_pause_script && quit_pause_script->isPaused; }

void TovinVsMurak::update() {
    // Comes before the pause test, so the pointer and the scales stay current while the duel is
    // paused.
    readPointer();
    if (paused()) return;

    if (tovinTurn) {
        humanBlock(DuelSide::Tovin);
        if (tovinshoot) flightStep(view(DuelSide::Tovin));
    }
    // Tested after Tovin's block: a shot of Tovin's that ended just now lets Murak start at once.
    if (murakTurn) {
        if (isDoublePlayer)
            humanBlock(DuelSide::Murak);
        else
            computerStep();
        if (murakshoot) flightStep(view(DuelSide::Murak));
    }
}

void TovinVsMurak::readPointer() {
    // Both scales are the virtual screen's one: the window may have been resized since the last frame.
    const VirtualScreen screen = VirtualScreen::of(engine());
    xScale = screen.scale;
    yScale = screen.scale;
    const Vec2 p = VirtualScreen::pointer(engine());
    mouseX = p.x;
    mouseY = p.y;
}

// Holding poses the archer only inside the side's zone, while a release is passed on from
// anywhere, so that letting go outside the zone can cancel the shot.
void TovinVsMurak::humanBlock(DuelSide side) {
    const Input& in = engine().input();
    if (in.pointerHeld() && AimRules::inZone(side, mouseX, mouseY)) aim(view(side), mouseX, mouseY, windOn_);
    if (in.pointerReleased()) release(view(side), mouseX, mouseY);
}

// Steps a copy of the computer's state and takes back only the finger and targetX; targetY and
// tempSpeed keep the values drawn for this turn. A pose or release uses the finger's position
// after the step.
void TovinVsMurak::computerStep() {
    ComputerArcher::State s{autoX, autoY, targetX, targetY, tempSpeed};
    const auto action = ComputerArcher::step(s, isBeginner, wind, engine().deltaTime(), murakshoot, engine().random());
    autoX = s.autoX;
    autoY = s.autoY;
    targetX = s.targetX;
    if (action == ComputerArcher::Action::Pose) aim(view(DuelSide::Murak), autoX, autoY, windOn_);
    if (action == ComputerArcher::Action::Release) release(view(DuelSide::Murak), autoX, autoY);
}

// Shoots only from inside the side's zone and while that side's shoot flag is clear. Otherwise the
// archer stands up and the indication comes back, so a stray tap costs neither the turn nor the
// chosen power arrow.
void TovinVsMurak::release(SideView s, double x, double y) {
    if (!AimRules::inZone(s.side, x, y) || s.shoot) {
        standUp(s);
        showIndication(true);
        return;
    }
    // Without the power arrow component the shot goes out as type 0, the normal arrow.
    const int type = !powerArrowScript           ? 0
                     : s.side == DuelSide::Tovin ? powerArrowScript->tovinArrowType
                                                 : powerArrowScript->murakArrowType;
    shoot(s, x, y, wind, type);
    // Every shot is a moment for a clip; the latest of equals wins, so a finished duel's is the winning shot.
    if (auto* recorder = engine().service<ReplayRecorder>()) recorder->markShot();
    turn = 0;
}

void TovinVsMurak::flightStep(SideView s) {
    moveArrow(s);
    // Tested after the move, so a contact registered during this move ends the shot in the same
    // frame.
    if (isCollide) endShot(s);
}

void TovinVsMurak::endShot(SideView s) {
    // The flag is shared by both sides; left set, it would end the next archer's shot at its first
    // flight step.
    isCollide = false;
    putArrowBack(s);
    markOtherArcher(s.side);
    // Both flags follow from the side that shot: after Tovin's shot tovinTurn becomes false and
    // murakTurn true, so exactly one stays set.
    tovinTurn = s.side != DuelSide::Tovin;
    murakTurn = s.side == DuelSide::Tovin;
    standUp(s);
    // A power arrow lasts for one shot: the shooter's type goes back to 0 and the other side's is
    // left alone.
    if (powerArrowScript) {
        if (s.side == DuelSide::Tovin)
            powerArrowScript->tovinArrowType = 0;
        else
            powerArrowScript->murakArrowType = 0;
    }
    // The next target row and speed are drawn as Murak's shot ends, and the finger goes back to
    // its start, so the computer's next turn does not carry on from the last release point.
    if (s.side == DuelSide::Murak) {
        ComputerArcher::State c;
        ComputerArcher::drawTargetRow(c, engine().random());
        autoX = ComputerArcher::kStartX;
        autoY = ComputerArcher::kStartY;
        targetY = c.targetY;
        tempSpeed = c.tempSpeed;
    }
}

void TovinVsMurak::describe(nlohmann::json& out) const {
    describeRig(out);
    out["mouseX"] = mouseX;
    out["mouseY"] = mouseY;
    out["tovinTurn"] = tovinTurn;
    out["murakTurn"] = murakTurn;
    out["isCollide"] = isCollide;
    out["targetX"] = targetX;
    out["targetY"] = targetY;
    out["tempSpeed"] = tempSpeed;
    out["autoX"] = autoX;
    out["autoY"] = autoY;
    out["isBeginner"] = isBeginner;
    out["turn"] = turn;
    out["wind"] = wind;
    out["isDoublePlayer"] = isDoublePlayer;
}

}  // namespace tvm
