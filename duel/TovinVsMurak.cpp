#include "duel/TovinVsMurak.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "duel/AimRules.h"
#include "duel/ArrowFlight.h"
#include "duel/QuitAndPause.h"
#include "duel/powerArrowButtons.h"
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
constexpr double kOffsetSpanY = 10;

void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

void showAll(const std::vector<GameObject*>& list, bool on) {
    for (GameObject* o : list) show(o, on);
}

GameObject* at(const std::vector<GameObject*>& list, int index) {
    return index >= 0 && std::size_t(index) < list.size() ? list[std::size_t(index)] : nullptr;
}

const char* const kBodyNames[BowTables::kBodyFrames] = {"00", "05", "10", "15", "20", "25", "30",
                                                        "35", "40", "45", "50", "55", "60", "65"};

}  // namespace

TovinVsMurak::SideView TovinVsMurak::view(DuelSide side) {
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

void TovinVsMurak::lookUpSide(const std::string& prefix, GameObject*& idle, GameObject*& arrow,
                              std::vector<GameObject*>& bows, std::vector<GameObject*>& stableBows,
                              std::vector<GameObject*>& body) {
    arrow = scene().find(prefix + "arrow");
    show(arrow, false);
    bows.clear();
    stableBows.clear();
    for (int i = 1; i <= BowTables::kDrawFrames; ++i) {
        bows.push_back(scene().find(prefix + "rope" + std::to_string(i)));
        stableBows.push_back(scene().find(prefix + "stable" + std::to_string(i)));
    }
    showAll(bows, false);
    showAll(stableBows, false);
    body.clear();
    for (const char* n : kBodyNames) body.push_back(scene().find(prefix + n));
    showAll(body, false);
    idle = scene().find(prefix + "idle");
    show(idle, true);
}

void TovinVsMurak::start() {
    Engine& e = engine();
    SettingsStore& store = e.settings();
    readPointer();

    showAll(backGround, false);
    // A theme number outside the seven (a damaged store) falls back to the first background.
    const int theme = store.read("Current_scene");
    show(at(backGround, theme) ? at(backGround, theme) : at(backGround, 0), true);

    powerArrowScript = scene().findComponent<powerArrowButtons>();
    lookUpSide("tovin", tovinIdle, tovinArrow, tovinbows, tovinstablebows, tovinbody);
    lookUpSide("murak", murakIdle, murakArrow, murakbows, murakstablebows, murakbody);

    tovinTurn = true;
    murakTurn = false;

    indicationArrow = scene().find("indication");
    speedAngleMonitor = scene().find("speedangle_monitor");
    GameObject* speedObject = scene().find("Speed_text");
    GameObject* angleObject = scene().find("Angle_text");
    speedText = speedObject ? speedObject->getComponent<Label>() : nullptr;
    angleText = angleObject ? angleObject->getComponent<Label>() : nullptr;
    windOn_ = store.read("isWindOn") == 1;
    show(speedAngleMonitor, windOn_);
    show(speedObject, windOn_);
    show(angleObject, windOn_);

    isBeginner = store.read("isForBeginner") == 1;
    isDoublePlayer = store.read("isDoublePlayer") == 1;

    ComputerArcher::State computer;
    ComputerArcher::drawTargetRow(computer, e.random());
    autoX = ComputerArcher::kStartX;
    autoY = ComputerArcher::kStartY;
    targetY = computer.targetY;
    tempSpeed = computer.tempSpeed;

    quit_pause_script = scene().findComponent<QuitAndPause>();
    GameObject* sound = scene().find("ArrowCastSound");
    Sound_arrow = sound ? sound->getComponent<AudioSource>() : nullptr;
    GameObject* power = scene().find("PowerArrowSound");
    Sound_powerArrow = power ? power->getComponent<AudioSource>() : nullptr;
}

bool TovinVsMurak::paused() const { return quit_pause_script && quit_pause_script->isPaused; }

bool TovinVsMurak::soundOn() const { return engine().settings().read("isSoundOn") == 1; }

void TovinVsMurak::update() {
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

void TovinVsMurak::humanBlock(DuelSide side) {
    const Input& in = engine().input();
    if (in.pointerHeld() && AimRules::inZone(side, mouseX, mouseY)) aim(view(side), mouseX, mouseY);
    if (in.pointerReleased()) release(view(side), mouseX, mouseY);
}

void TovinVsMurak::computerStep() {
    ComputerArcher::State s{autoX, autoY, targetX, targetY, tempSpeed};
    const auto action = ComputerArcher::step(s, isBeginner, wind, engine().deltaTime(), murakshoot, engine().random());
    autoX = s.autoX;
    autoY = s.autoY;
    targetX = s.targetX;
    if (action == ComputerArcher::Action::Pose) aim(view(DuelSide::Murak), autoX, autoY);
    if (action == ComputerArcher::Action::Release) release(view(DuelSide::Murak), autoX, autoY);
}

void TovinVsMurak::placeBow(SideView s, GameObject* bow) {
    if (!bow) return;
    const auto k = std::size_t(s.bodyAngle);
    bow->transform().setPosition({s.bowX[k], s.bowY[k], 0});
    bow->transform().setRotation(s.bowRotation[k]);
}

void TovinVsMurak::aim(SideView s, double x, double y) {
    const double pullX = AimRules::horizontalPull(s.side, x);
    const double pullY = AimRules::verticalPull(y);
    show(s.idle, false);
    s.bowNos = AimRules::drawFrame(pullX);
    showAll(s.bows, false);
    showAll(s.stableBows, false);
    GameObject* bow = at(s.bows, s.bowNos);
    show(bow, true);
    s.bodyAngle = AimRules::bodyFrame(pullY);
    showAll(s.body, false);
    show(at(s.body, s.bodyAngle), true);
    placeBow(s, bow);
    show(indicationArrow, false);
    if (windOn_) {
        if (speedText) speedText->setText(std::to_string(AimRules::speedReadout(pullX)));
        if (angleText) angleText->setText(std::to_string(AimRules::angleReadout(pullY)));
    }
}

void TovinVsMurak::release(SideView s, double x, double y) {
    if (!AimRules::inZone(s.side, x, y) || s.shoot) {
        standUp(s);
        show(indicationArrow, true);
        return;
    }
    showAll(s.bows, false);
    showAll(s.stableBows, false);
    GameObject* stable = at(s.stableBows, s.bowNos);
    show(stable, true);
    placeBow(s, stable);

    s.shoot = true;
    turn = 0;
    // The twang sounds once, when the string lets go; a power arrow adds its own sound.
    if (soundOn()) {
        if (Sound_arrow) Sound_arrow->play();
        const int type = !powerArrowScript           ? 0
                         : s.side == DuelSide::Tovin ? powerArrowScript->tovinArrowType
                                                     : powerArrowScript->murakArrowType;
        if (type > 0 && Sound_powerArrow) Sound_powerArrow->play();
    }
    const auto d = std::size_t(s.bowNos);
    vx = AimRules::firstOffset(s.arrowX[d], kOffsetSpanX, engine().screenWidth());
    vy = AimRules::firstOffset(s.arrowY[d], kOffsetSpanY, engine().screenHeight());
    s.arrowAngle = AimRules::heading(s.side, s.bodyAngle);
    speed = AimRules::launchSpeed(s.side, AimRules::horizontalPull(s.side, x), AimRules::verticalPull(y), wind);
    dangle = AimRules::turnRate(y, speed);
}

void TovinVsMurak::flightStep(SideView s) {
    show(s.arrow, true);
    const auto k = std::size_t(s.bodyAngle);
    const ArrowFlight::Placement p =
        ArrowFlight::step(s.side, s.arrowX[k], s.arrowY[k], vx, vy, s.arrowAngle, speed, dangle, engine().deltaTime());
    if (s.arrow) {
        const float z = s.arrow->transform().position().z;
        s.arrow->transform().setPosition({float(p.x), float(p.y), z});
        s.arrow->transform().setRotation(float(p.degrees));
    }
    if (isCollide) endShot(s);
}

void TovinVsMurak::endShot(SideView s) {
    s.shoot = false;
    isCollide = false;
    const auto k = std::size_t(s.bodyAngle);
    if (s.arrow) {
        const float z = s.arrow->transform().position().z;
        s.arrow->transform().setPosition({s.arrowX[k], s.arrowY[k], z});
        show(s.arrow, false);
    }
    show(indicationArrow, true);
    if (indicationArrow) {
        const Vec3 p = indicationArrow->transform().position();
        const float x = s.side == DuelSide::Tovin ? kMarkerOverMurak : kMarkerOverTovin;
        indicationArrow->transform().setPosition({x, p.y, p.z});
    }
    tovinTurn = s.side != DuelSide::Tovin;
    murakTurn = s.side == DuelSide::Tovin;
    standUp(s);
    if (powerArrowScript) {
        if (s.side == DuelSide::Tovin)
            powerArrowScript->tovinArrowType = 0;
        else
            powerArrowScript->murakArrowType = 0;
    }
    if (s.side == DuelSide::Murak) {
        ComputerArcher::State c;
        ComputerArcher::drawTargetRow(c, engine().random());
        autoX = ComputerArcher::kStartX;
        autoY = ComputerArcher::kStartY;
        targetY = c.targetY;
        tempSpeed = c.tempSpeed;
    }
}

void TovinVsMurak::standUp(SideView s) {
    show(s.idle, true);
    showAll(s.bows, false);
    showAll(s.stableBows, false);
    showAll(s.body, false);
}

void TovinVsMurak::describe(nlohmann::json& out) const {
    out["xScale"] = xScale;
    out["yScale"] = yScale;
    out["mouseX"] = mouseX;
    out["mouseY"] = mouseY;
    out["speed"] = speed;
    out["dangle"] = dangle;
    out["vx"] = vx;
    out["vy"] = vy;
    out["tovinTurn"] = tovinTurn;
    out["murakTurn"] = murakTurn;
    out["isCollide"] = isCollide;
    out["tovinBowNos"] = tovinBowNos;
    out["murakBowNos"] = murakBowNos;
    out["tovinBodyAngle"] = tovinBodyAngle;
    out["murakBodyAngle"] = murakBodyAngle;
    out["tovinArrowAngle"] = tovinArrowAngle;
    out["murakArrowAngle"] = murakArrowAngle;
    out["tovinshoot"] = tovinshoot;
    out["murakshoot"] = murakshoot;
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
