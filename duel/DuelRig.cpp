/*
 * Runs the pose and flight steps of either archer through a SideView, which binds the steps to
 * that side's fields. A shot goes through aim, which picks the draw and body frames, then shoot,
 * which turns them and the release point into launch values, then moveArrow once a frame, and
 * putArrowBack at the end. Each stage reads the frame numbers the one before left behind, so the
 * order matters. Both sides share speed, dangle, vx and vy, so only one arrow can be in flight at
 * a time.
 */
#include "duel/DuelRig.h"

#include <nlohmann/json.hpp>

#include "duel/AimRules.h"
#include "duel/ArrowFlight.h"
#include "duel/DuelStage.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/VirtualScreen.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Label.h"

namespace tvm {
namespace {

// World x of the turn marker over each archer.
constexpr float kMarkerOverTovin = -6;
constexpr float kMarkerOverMurak = 6;
// A release's first offset is a table value times 16 / screen width and 10 / screen height (pixels).
constexpr double kOffsetSpanX = 16;
// On a screen of 1600 by 1000 pixels both factors come to 0.01, so a table value of 5 gives a
// first offset of 0.05 units.
constexpr double kOffsetSpanY = 10;

void showAll(const std::vector<GameObject*>& list, bool on) {
    for (GameObject* o : list) show(o, on);
}

// Gives null for an index outside the list. The test for a negative index comes first because the
// cast would turn it into a huge positive number.
GameObject* at(const std::vector<GameObject*>& list, int index) {
    return index >= 0 && std::size_t(index) < list.size() ? list[std::size_t(index)] : nullptr;
}

}  // namespace

// The frame numbers, heading, flight flag and frame lists are bound by reference, so a SideView
// passed by value still changes the rig itself. idle and arrow are copied pointers, so take a view
// only after lookUpRig has filled them. The values must follow the order of the struct's members:
// neighbours of one type, such as bowX and bowY, would swap without a compile error.
DuelRig::SideView DuelRig::view(DuelSide side) {
    if (side == DuelSide::Tovin)
        return {side,
                tovinIdle,
                tovinArrow,
                tovinbows,
                tovinstablebows,
                tovinbody,
                tovinBowNos,
                tovinBodyAngle,
                tovinArrowAngle,
                tovinshoot,
                BowTables::tovin_bowXposition,
                BowTables::tovin_bowYposition,
                BowTables::tovin_bowZrotation,
                BowTables::tovin_arrowXposition,
                BowTables::tovin_arrowYposition};
    return {side,
            murakIdle,
            murakArrow,
            murakbows,
            murakstablebows,
            murakbody,
            murakBowNos,
            murakBodyAngle,
            murakArrowAngle,
            murakshoot,
            BowTables::murak_bowXposition,
            BowTables::murak_bowYposition,
            BowTables::murak_bowZrotation,
            BowTables::murak_arrowXposition,
            BowTables::murak_arrowYposition};
}

// Object names count from 1 but the lists from 0, so draw frame 0 of Tovin is "tovinrope1" and
// frame 9 is "tovinrope10". The lists are cleared first, so a second lookup does not append
// duplicates, and an object that comes back null still takes its place, which keeps the later
// indices right.
void DuelRig::lookUpSide(const std::string& prefix, GameObject*& idle, GameObject*& arrow,
                         std::vector<GameObject*>& bows, std::vector<GameObject*>& stableBows,
                         std::vector<GameObject*>& body) {
    arrow = required(prefix + "arrow");
    show(arrow, false);
    bows.clear();
    stableBows.clear();
    for (int i = 1; i <= BowTables::kDrawFrames; ++i) {
        bows.push_back(required(prefix + "rope" + std::to_string(i)));
        stableBows.push_back(required(prefix + "stable" + std::to_string(i)));
    }
    showAll(bows, false);
    showAll(stableBows, false);
    body.clear();
    for (int k = 0; k < BowTables::kBodyFrames; ++k) body.push_back(required(prefix + BowTables::bodySuffix(k)));
    showAll(body, false);
    idle = required(prefix + "idle");
    show(idle, true);
}

void DuelRig::lookUpRig() {
    xScale = yScale = VirtualScreen::of(engine()).scale;
    lookUpSide("tovin", tovinIdle, tovinArrow, tovinbows, tovinstablebows, tovinbody);
    lookUpSide("murak", murakIdle, murakArrow, murakbows, murakstablebows, murakbody);
    indicationArrow = required(DuelStage::Names::kIndication);
    speedAngleMonitor = required(DuelStage::Names::kSpeedAngleMonitor);
    GameObject* speedObject = required(DuelStage::Names::kSpeedText);
    GameObject* angleObject = required(DuelStage::Names::kAngleText);
    speedText = speedObject ? speedObject->getComponent<Label>() : nullptr;
    angleText = angleObject ? angleObject->getComponent<Label>() : nullptr;
    GameObject* sound = required(DuelStage::Names::kArrowCastSound);
    Sound_arrow = sound ? sound->getComponent<AudioSource>() : nullptr;
    GameObject* power = required(DuelStage::Names::kPowerArrowSound);
    Sound_powerArrow = power ? power->getComponent<AudioSource>() : nullptr;
}

// The place and tilt come from the body frame, not the draw frame, so bodyAngle must be set before
// the call. It indexes the tables unchecked and has to stay within 0 to 13.
void DuelRig::placeBow(SideView s, GameObject* bow) {
    if (!bow) return;
    const auto k = std::size_t(s.bodyAngle);
    bow->transform().setPosition({s.bowX[k], s.bowY[k], 0});
    bow->transform().setRotation(s.bowRotation[k]);
}

// The horizontal pull picks the draw frame and the vertical pull the body frame. Every frame is
// hidden before the chosen one is shown, so a quick change of pull cannot leave two poses on
// screen.
void DuelRig::aim(SideView s, double x, double y, bool readouts) {
    const double pullX = AimRules::horizontalPull(s.side, x);
    const double pullY = AimRules::verticalPull(y);
    show(s.idle, false);
    s.bowNos = AimRules::drawFrame(pullX);
    showAll(s.bows, false);
    showAll(s.stableBows, false);
    GameObject* bow = at(s.bows, s.bowNos);
    show(bow, true);
    // Has to come before placeBow, which would otherwise put the bow where the previous pose held
    // it.
    s.bodyAngle = AimRules::bodyFrame(pullY);
    showAll(s.body, false);
    show(at(s.body, s.bodyAngle), true);
    placeBow(s, bow);
    show(indicationArrow, false);
    if (readouts) {
        if (speedText) speedText->setText(std::to_string(AimRules::speedReadout(pullX)));
        if (angleText) angleText->setText(std::to_string(AimRules::angleReadout(pullY)));
    }
}

// Keeps the pose of the last aim: (x, y) affects only the speed and turn rate, while the bow,
// first offset and heading come from the stored frame numbers.
void DuelRig::shoot(SideView s, double x, double y, int wind, int powerType) {
    showAll(s.bows, false);
    showAll(s.stableBows, false);
    // The released bow has the same draw frame as the drawn one it replaces.
    GameObject* stable = at(s.stableBows, s.bowNos);
    show(stable, true);
    placeBow(s, stable);

    s.shoot = true;
    // The twang sounds once, when the string lets go; a power arrow adds its own sound.
    if (Sound_arrow) Sound_arrow->play();
    if (powerType > 0 && Sound_powerArrow) Sound_powerArrow->play();
    // The first offset is looked up by draw frame, while moveArrow takes the start point from the
    // same tables by body frame.
    const auto d = std::size_t(s.bowNos);
    vx = AimRules::firstOffset(s.arrowX[d], kOffsetSpanX, engine().screenWidth());
    vy = AimRules::firstOffset(s.arrowY[d], kOffsetSpanY, engine().screenHeight());
    // The heading depends on the body frame alone, so all pulls that fall in one frame leave at
    // the same angle.
    s.arrowAngle = AimRules::heading(s.side, s.bodyAngle);
    speed = AimRules::launchSpeed(s.side, AimRules::horizontalPull(s.side, x), AimRules::verticalPull(y), wind);
    // Derived from the launch speed, so it must follow the line that sets speed.
    dangle = AimRules::turnRate(y, speed);
}

// Each position is worked out from the table's start point and the flight values, not from where
// the arrow was last drawn. bodyAngle must therefore stay unchanged during the flight, or the
// whole arc would shift. The step is taken even when the arrow object is missing.
void DuelRig::moveArrow(SideView s) {
    show(s.arrow, true);
    const auto k = std::size_t(s.bodyAngle);
    const ArrowFlight::Placement p =
        ArrowFlight::step(s.side, s.arrowX[k], s.arrowY[k], vx, vy, s.arrowAngle, speed, dangle, engine().deltaTime());
    if (s.arrow) {
        // The tables give only x and y, so the arrow's own depth is read back and kept.
        const float z = s.arrow->transform().position().z;
        s.arrow->transform().setPosition({float(p.x), float(p.y), z});
        s.arrow->transform().setRotation(float(p.degrees));
    }
}

// Clears the flight flag even without an arrow object. The start point is that of the last body
// frame, and the old flight values stay until the next shoot replaces them.
void DuelRig::putArrowBack(SideView s) {
    s.shoot = false;
    const auto k = std::size_t(s.bodyAngle);
    if (s.arrow) {
        const float z = s.arrow->transform().position().z;
        s.arrow->transform().setPosition({s.arrowX[k], s.arrowY[k], z});
        show(s.arrow, false);
    }
}

void DuelRig::markOtherArcher(DuelSide shooter) {
    show(indicationArrow, true);
    if (!indicationArrow) return;
    const Vec3 p = indicationArrow->transform().position();
    // After Tovin's shot the marker goes to x = 6, over Murak, and after Murak's to -6; its height
    // and depth stay as they were.
    const float x = shooter == DuelSide::Tovin ? kMarkerOverMurak : kMarkerOverTovin;
    indicationArrow->transform().setPosition({x, p.y, p.z});
}

// Changes only what is visible: bowNos and bodyAngle keep their values, so putArrowBack finds the
// same start point before or after this call.
void DuelRig::standUp(SideView s) {
    show(s.idle, true);
    showAll(s.bows, false);
    showAll(s.stableBows, false);
    showAll(s.body, false);
}

void DuelRig::showIndication(bool on) { show(indicationArrow, on); }

// Writes numbers and flags only; the scene objects, labels and sounds are left out.
void DuelRig::describeRig(nlohmann::json& out) const {
    out["xScale"] = xScale;
    out["yScale"] = yScale;
    out["speed"] = speed;
    out["dangle"] = dangle;
    out["vx"] = vx;
    out["vy"] = vy;
    out["tovinBowNos"] = tovinBowNos;
    out["murakBowNos"] = murakBowNos;
    out["tovinBodyAngle"] = tovinBodyAngle;
    out["murakBodyAngle"] = murakBodyAngle;
    out["tovinArrowAngle"] = tovinArrowAngle;
    out["murakArrowAngle"] = murakArrowAngle;
    out["tovinshoot"] = tovinshoot;
    out["murakshoot"] = murakshoot;
}

}  // namespace tvm
