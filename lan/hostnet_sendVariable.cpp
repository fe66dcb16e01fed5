#include "lan/hostnet_sendVariable.h"

#include <nlohmann/json.hpp>

#include "duel/AimRules.h"
#include "duel/WindRules.h"
#include "lan/HostnetMessages.h"
#include "lan/connectionDone.h"
#include "lan/hostnet_pauseScript.h"
#include "lan/hostnet_powerArrow.h"
#include "lan/myHostnetScript.h"
#include "lan/netDiscovery.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/VirtualScreen.h"
#include "platform/lan/NetWriter.h"
#include "platform/ui/Label.h"

namespace tvm {
namespace {

void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

std::string realText(double v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

void hostnet_sendVariable::start() {
    xScale = yScale = VirtualScreen::of(engine()).scale;
    windBar = scene().find("windbar");
    windDirectionIndicator = scene().find("winddirection");
    show(pausedPanel, false);
    show(otherPlayerPauseQuitMenu, false);
    pauseGameoverScript = scene().findComponent<hostnet_pauseScript>();
    powerArrowScript = scene().findComponent<hostnet_powerArrow>();
    myDiscoveryCode = scene().findComponent<netDiscovery>();
    hostnet_ = scene().findComponent<myHostnetScript>();
}

connectionDone* hostnet_sendVariable::player() const { return scene().findComponent<connectionDone>(); }

void hostnet_sendVariable::update() {
    if (sendWind) windFunction();
    restartStep();
    pauseStep();
    aimStep();
    forwardLanding();
}

void hostnet_sendVariable::windFunction() {
    const bool first = myDiscoveryCode && myDiscoveryCode->isFirstPlayer();
    const bool second = myDiscoveryCode && myDiscoveryCode->isSecondPlayer();
    if ((tovinTurn && first) || (murakTurn && second)) {
        wind = WindRules::draw(true, engine().random());
        if (connectionDone* p = player()) {
            NetWriter w;
            HostnetArguments::writeWind(w, {wind, true});
            p->send(HostnetMessage::WindSend, w);
        }
    }
    if (windBar) windBar->transform().setLocalScale(WindRules::barScale(wind));
    if (windDirectionIndicator) windDirectionIndicator->transform().setLocalScale(WindRules::markScale(wind));
    sendWind = false;
}

void hostnet_sendVariable::restartStep() {
    if (restartPressed == 1) {
        if (connectionDone* p = player()) {
            NetWriter w;
            HostnetArguments::writeInt(w, 2);
            p->send(HostnetMessage::RestartSend, w);
        }
    }
    if (restartPressed > 0) {
        restartPressed = 0;
        if (pauseGameoverScript) pauseGameoverScript->restartFunction();
        if (powerArrowScript) powerArrowScript->resetForRestartFunction();
    }
}

void hostnet_sendVariable::pauseStep() {
    const bool first = myDiscoveryCode && myDiscoveryCode->isFirstPlayer();
    const bool second = myDiscoveryCode && myDiscoveryCode->isSecondPlayer();
    if ((first && pausePressed == 2) || (second && pausePressed == 1)) {
        if (pauseGameoverScript) pauseGameoverScript->isPaused = true;
        show(pausedPanel, true);
        const Label* other = hostnet_ ? (first ? hostnet_->player2_name : hostnet_->player1_name) : nullptr;
        if (pausePanelText) pausePanelText->setText((other ? other->text() : std::string()) + kPausedSuffix);
        if (hostnet_) hostnet_->whereIam = "inOppositePlayerPausePanel";
        pausePressed = 0;
    }
    if ((first && pausePressed == -2) || (second && pausePressed == -1)) {
        if (pauseGameoverScript) pauseGameoverScript->isPaused = false;
        show(otherPlayerPauseQuitMenu, false);
        show(pausedPanel, false);
        if (hostnet_) hostnet_->whereIam = "inGame";
        pausePressed = 0;
    } else if (pausePressed != 0) {
        if (connectionDone* p = player()) {
            NetWriter w;
            HostnetArguments::writeInt(w, pausePressed);
            p->send(HostnetMessage::PauseSend, w);
        }
        pausePressed = 0;
    }
}

void hostnet_sendVariable::sendDrag(int status) {
    if (connectionDone* p = player()) {
        NetWriter w;
        HostnetArguments::writeMouse(w, {float(mouseX), float(mouseY), status});
        p->send(HostnetMessage::SendMouseVars, w);
    }
}

void hostnet_sendVariable::aimStep() {
    if (!myDiscoveryCode) return;
    DuelSide side;
    if (tovinTurn && myDiscoveryCode->isFirstPlayer())
        side = DuelSide::Tovin;
    else if (murakTurn && myDiscoveryCode->isSecondPlayer())
        side = DuelSide::Murak;
    else
        return;
    const Input& in = engine().input();
    if (in.pointerHeld() && mouseStatus <= 2) {
        // The virtual screen follows the window's shape and size, which may change at any frame.
        xScale = yScale = VirtualScreen::of(engine()).scale;
        const Vec2 p = VirtualScreen::pointer(engine());
        mouseX = p.x;
        mouseY = p.y;
        if (AimRules::inZone(side, mouseX, mouseY)) {
            mouseStatus = 2;
            sendDrag(2);
        }
    }
    if (in.pointerReleased() && AimRules::inZone(side, mouseX, mouseY)) {
        mouseStatus = 3;
        Log::debug("Object name from mouse button up block: " + objectName + " " + realText(SV_collX) + " " +
                   realText(SV_collY));
    }
}

void hostnet_sendVariable::forwardLanding() {
    if (!sendCollisionRPC) return;
    sendDrag(3);
    if (connectionDone* p = player()) {
        NetWriter w;
        HostnetArguments::writeCollision(
            w, {float(SV_collX), float(SV_collY), objectName, tovinPoint, murakPoint, tovinScore, murakScore});
        p->send(HostnetMessage::SendCollisionPoint, w);
    }
    sendCollisionRPC = false;
    objectName = "Empty";
    SV_collX = SV_collY = mouseX = mouseY = 0;
    mouseStatus = 0;
}

void hostnet_sendVariable::describe(nlohmann::json& out) const {
    out["xScale"] = xScale;
    out["yScale"] = yScale;
    out["mouseX"] = mouseX;
    out["mouseY"] = mouseY;
    out["mouseStatus"] = mouseStatus;
    out["tovinTurn"] = tovinTurn;
    out["murakTurn"] = murakTurn;
    out["tournamentTurn"] = tournamentTurn;
    out["isCollide"] = isCollide;
    out["wind"] = wind;
    out["sendWind"] = sendWind;
    out["SV_collX"] = SV_collX;
    out["SV_collY"] = SV_collY;
    out["objectName"] = objectName;
    out["sendCollisionRPC"] = sendCollisionRPC;
    out["tovinPoint"] = tovinPoint;
    out["murakPoint"] = murakPoint;
    out["tovinScore"] = tovinScore;
    out["murakScore"] = murakScore;
    out["tovinTournamentScore"] = tovinTournamentScore;
    out["murakTournamentScore"] = murakTournamentScore;
    out["restartPressed"] = restartPressed;
    out["pausePressed"] = pausePressed;
}

}  // namespace tvm
