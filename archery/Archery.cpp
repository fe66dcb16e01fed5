/*
 * Turns pointer drags into bow shots, one arrow in the air at a time. start() must run first,
 * because it fills the frame lists and component pointers that the other methods use. Each
 * update() then passes the fresh pointer position to aim() or release(), and afterwards to the
 * flight step. These methods communicate through fields: aim() leaves the draw and body frames
 * that release() and flightStep() use as table indexes, and tovinshoot is raised by release() and
 * lowered by flightStep() on landing.
 */
#include "archery/Archery.h"

#include <nlohmann/json.hpp>
#include <string>

#include "archery/ArcheryAimRules.h"
#include "archery/ArcheryNames.h"
#include "archery/QuitPauseGameover.h"
#include "duel/AimRules.h"
#include "duel/ArrowFlight.h"
#include "duel/BowTables.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/VirtualScreen.h"
#include "platform/render/Camera.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Label.h"

namespace tvm {
namespace {

// A release's first offset is a table value times 16 / screen width and 10 / screen height (pixels).
constexpr double kOffsetSpanX = 16;
constexpr double kOffsetSpanY = 10;

void showAll(const std::vector<GameObject*>& list, bool on) {
    for (GameObject* o : list) show(o, on);
}

// The sign is tested before the cast, since -1 as a size_t would become a huge number. With seven
// entries, indexes 0 to 6 give an object, while -1 and 7 give null.
GameObject* at(const std::vector<GameObject*>& list, int index) {
    return index >= 0 && std::size_t(index) < list.size() ? list[std::size_t(index)] : nullptr;
}

}  // namespace

void Archery::start() {
    Engine& e = engine();
    // Gives the scale and pointer fields real values before the first update().
    readPointer();

    showAll(backGround, false);
    // A theme number outside the seven (a damaged store) falls back to the first background.
    const int theme = e.settings().read("Current_scene");
    show(at(backGround, theme) ? at(backGround, theme) : at(backGround, 0), true);

    tovinIdle = required(ArcheryNames::kTovinIdle);
    tovinArrow = required(ArcheryNames::kArrow);
    show(tovinArrow, false);
    // Emptied first, so that another start() would not append a second set behind the first and
    // leave the indexes on old objects.
    tovinbows.clear();
    tovinstablebows.clear();
    // Names count from 1 but the lists from 0: "tovinrope1" lands at index 0, so a draw frame
    // indexes both lists directly. A failed lookup must still take its slot, or later frames would
    // shift.
    for (int i = 1; i <= BowTables::kDrawFrames; ++i) {
        tovinbows.push_back(required(ArcheryNames::drawnBow(i)));
        tovinstablebows.push_back(required(ArcheryNames::releasedBow(i)));
    }
    showAll(tovinbows, false);
    showAll(tovinstablebows, false);
    tovinbody.clear();
    for (int k = 0; k < BowTables::kBodyFrames; ++k)
        tovinbody.push_back(required(ArcheryNames::body(k)));
    showAll(tovinbody, false);
    show(tovinIdle, true);

    GameObject* coins = required(ArcheryNames::kCoins);
    coinText = coins ? coins->getComponent<Label>() : nullptr;

    no_of_arrow = kArrows;
    // Needs no_of_arrow set just above, as the row is drawn from it.
    displayArrowOnTop();

    quit_pause_script = requiredComponent<QuitPauseGameover>("QuitPauseGameover");
    GameObject* sound = required(ArcheryNames::kArrowCastSound);
    Sound_arrowCast = sound ? sound->getComponent<AudioSource>() : nullptr;

    if (cam) cam->backgroundColor = kSkyColor;
}

// With 3 arrows left, icons 0 to 2 show. With 27, all 25 icons show and the label reads "+2".
void Archery::displayArrowOnTop() {
    for (int i = 0; i < int(dis_arrows.size()); ++i) show(dis_arrows[std::size_t(i)], i < no_of_arrow);
    if (arrowText) arrowText->setText(no_of_arrow > kArrows ? "+" + std::to_string(no_of_arrow - kArrows) : "");
}

// Without a pause script the game counts as not paused.
bool Archery::paused() const { return quit_pause_script && quit_pause_script->isPaused; }

// The one place where the pointer's pixels become the virtual screen, by the rule every scene
// follows; the scale is taken afresh each frame, since the window may have been resized.
void Archery::readPointer() {
    const VirtualScreen screen = VirtualScreen::of(engine());
    xScale = screen.scale;
    yScale = screen.scale;
    const Vec2 p = VirtualScreen::pointer(engine());
    mouseX = p.x;
    mouseY = p.y;
}

void Archery::update() {
    readPointer();
    if (coinText) coinText->setText(std::to_string(engine().settings().read("myCoin")));

    // The pause and the arrow count block only new input.
    if (!paused() && no_of_arrow > 0) {
        const Input& in = engine().input();
        if (in.pointerHeld() && AimRules::inZone(DuelSide::Tovin, mouseX, mouseY)) aim();
        if (in.pointerReleased()) release();
    }
    // Stays outside the test above so that the last arrow, shot when the count drops to 0, still
    // finishes its flight. A shot released in this update also gets its first step here.
    if (tovinshoot) flightStep();
}

// Both position and rotation follow the body frame, not the draw frame. The index is not checked
// here, so tovinBodyAngle must lie within the tables.
void Archery::placeBow(GameObject* bow) {
    if (!bow) return;
    const auto k = std::size_t(tovinBodyAngle);
    bow->transform().setPosition({BowTables::tovin_bowXposition[k], BowTables::tovin_bowYposition[k], 0});
    bow->transform().setRotation(BowTables::tovin_bowZrotation[k]);
}

void Archery::aim() {
    show(tovinIdle, false);
    tovinBowNos = AimRules::drawFrame(AimRules::horizontalPull(DuelSide::Tovin, mouseX));
    showAll(tovinbows, false);
    // The released bow of an earlier shot may still be showing, so both sets are cleared before
    // one drawn bow appears.
    showAll(tovinstablebows, false);
    GameObject* bow = at(tovinbows, tovinBowNos);
    show(bow, true);
    // Must be set before placeBow(), which reads it; otherwise the bow would sit at the previous
    // elevation.
    tovinBodyAngle = AimRules::bodyFrame(AimRules::verticalPull(mouseY));
    showAll(tovinbody, false);
    show(at(tovinbody, tovinBodyAngle), true);
    placeBow(bow);
}

void Archery::release() {
    // Letting go outside the zone cancels the shot, and letting go during a flight cannot start
    // another. Either way no arrow is spent and a flying arrow goes on.
    if (!AimRules::inZone(DuelSide::Tovin, mouseX, mouseY) || tovinshoot) {
        standUp();
        return;
    }
    // Only the bow is swapped; the body frame chosen by aim() stays visible until standUp().
    showAll(tovinbows, false);
    showAll(tovinstablebows, false);
    GameObject* stable = at(tovinstablebows, tovinBowNos);
    show(stable, true);
    placeBow(stable);

    tovinshoot = true;
    if (auto* recorder = engine().service<ReplayRecorder>()) recorder->markShot();
    if (Sound_arrowCast) Sound_arrowCast->play();
    // The first offset is looked up by the draw frame, the start point later by the body frame.
    const auto d = std::size_t(tovinBowNos);
    vx = AimRules::firstOffset(BowTables::tovin_arrowXposition[d], kOffsetSpanX, engine().screenWidth());
    vy = AimRules::firstOffset(BowTables::tovin_arrowYposition[d], kOffsetSpanY, engine().screenHeight());
    tovinArrowAngle = AimRules::heading(DuelSide::Tovin, tovinBodyAngle);
    // The speed comes from the pointer at release, while the bow and heading use the frames aim()
    // last stored. It must be computed before the turn rate, which takes it as input.
    speed =
        ArcheryAimRules::launchSpeed(AimRules::horizontalPull(DuelSide::Tovin, mouseX), AimRules::verticalPull(mouseY));
    dangle = ArcheryAimRules::turnRate(mouseY, speed);
    no_of_arrow -= 1;
    displayArrowOnTop();
}

void Archery::flightStep() {
    // release() does not show the arrow, so it first appears with this step.
    show(tovinArrow, true);
    const auto k = std::size_t(tovinBodyAngle);
    const ArrowFlight::Placement p =
        ArrowFlight::step(DuelSide::Tovin, BowTables::tovin_arrowXposition[k], BowTables::tovin_arrowYposition[k], vx,
                          vy, tovinArrowAngle, speed, dangle, engine().deltaTime());
    if (tovinArrow) {
        // The step yields only x, y and an angle, so the arrow's own depth is carried over.
        const float z = tovinArrow->transform().position().z;
        tovinArrow->transform().setPosition({float(p.x), float(p.y), z});
        tovinArrow->transform().setRotation(float(p.degrees));
    }
    // Tested after the move, so a landed arrow takes one more step before it is put back at its
    // start point and hidden.
    if (!isCollide) return;
    tovinshoot = false;
    // Left set, this would end the next shot on its first step.
    isCollide = false;
    if (tovinArrow) {
        const float z = tovinArrow->transform().position().z;
        tovinArrow->transform().setPosition(
            {BowTables::tovin_arrowXposition[k], BowTables::tovin_arrowYposition[k], z});
        show(tovinArrow, false);
    }
    // If the player is already dragging for the next shot, this hides that pose too; aim() shows
    // it again on the next update while its conditions hold.
    standUp();
}

// Changes only which figures are visible. The stored frames, the arrow and tovinshoot are
// untouched, which lets release() call it in mid-flight.
void Archery::standUp() {
    show(tovinIdle, true);
    showAll(tovinbows, false);
    showAll(tovinstablebows, false);
    showAll(tovinbody, false);
}

// Keys match the field names, and values go in as JSON numbers and booleans rather than text. The
// object and component pointers are left out.
void Archery::describe(nlohmann::json& out) const {
    out["xScale"] = xScale;
    out["yScale"] = yScale;
    out["mouseX"] = mouseX;
    out["mouseY"] = mouseY;
    out["speed"] = speed;
    out["dangle"] = dangle;
    out["vx"] = vx;
    out["vy"] = vy;
    out["isCollide"] = isCollide;
    out["tovinBowNos"] = tovinBowNos;
    out["tovinBodyAngle"] = tovinBodyAngle;
    out["tovinArrowAngle"] = tovinArrowAngle;
    out["tovinshoot"] = tovinshoot;
    out["no_of_arrow"] = no_of_arrow;
}

}  // namespace tvm
