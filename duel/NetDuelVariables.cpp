/*
 * Runs once a frame on both phones, turning shared flags and codes into local effects and outgoing
 * messages. Other code sets a request such as sendWind, restartPressed, pausePressed or
 * sendCollisionRPC; the matching step acts on it and clears it, so each request is handled once.
 * Ownership of the archer, asked of connection, decides whether this phone chooses and sends or
 * only follows. The pointer goes through mouseStatus: aimStep raises it to 2 and 3, and
 * forwardLanding returns it to 0 after the landing has been sent.
 */
#include "duel/NetDuelVariables.h"

#include <nlohmann/json.hpp>

#include "duel/AimRules.h"
#include "duel/NetDuelConnection.h"
#include "duel/NetDuelPause.h"
#include "duel/NetDuelPowerArrows.h"
#include "duel/NetDuelRig.h"
#include "duel/WindRules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/VirtualScreen.h"
#include "platform/ui/Label.h"

namespace tvm {
namespace {

// Shortens the six decimals of std::to_string: 3.500000 becomes 3.5, and 10.000000 loses its zeros
// down to "10." and then the point, giving 10. The loop stops at the point, so zeros of the whole
// part stay.
std::string realText(double v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

void NetDuelVariables::start() {
    xScale = yScale = VirtualScreen::of(engine()).scale;
    windBar = scene().find("windbar");
    windDirectionIndicator = scene().find("winddirection");
    show(pausedPanel, false);
    show(otherPlayerPauseQuitMenu, false);
    pauseGameoverScript = scene().findComponent<NetDuelPause>();
    powerArrowScript = scene().findComponent<NetDuelPowerArrows>();
    connection = scene().findComponent<NetDuelConnection>();
}

// forwardLanding comes last, so a restart held back by mouseStatus 3 is looked at again in the
// next frame at the earliest, after the landing has gone out.
void NetDuelVariables::update() {
    if (sendWind) windFunction();
    restartStep();
    pauseStep();
    aimStep();
    forwardLanding();
}

void NetDuelVariables::windFunction() {
    // Just one phone owns the archer whose turn it is, and it alone draws a number; the other
    // phone keeps the value already in wind and only shows it. Two independent draws would give
    // the phones different winds.
    if (connection && ((tovinTurn && connection->ownsSide(DuelSide::Tovin)) ||
                       (murakTurn && connection->ownsSide(DuelSide::Murak)))) {
        wind = WindRules::draw(true, engine().random());
        sendWindMessage(wind);
    }
    drawWind();
    sendWind = false;
}

void NetDuelVariables::drawWind() {
    if (windBar) windBar->transform().setLocalScale(WindRules::barScale(wind));
    if (windDirectionIndicator) windDirectionIndicator->transform().setLocalScale(WindRules::markScale(wind));
}

// True from the release here (mouseStatus 3) or while the rig marks either archer's shot, which
// also covers a shot replayed from the other phone. Without a rig only mouseStatus counts.
bool NetDuelVariables::shotUnderway() const {
    if (mouseStatus == 3) return true;
    const NetDuelRig* rig = scene().findComponent<NetDuelRig>();
    return rig && (rig->tovinshoot || rig->murakshoot);
}

void NetDuelVariables::restartStep() {
    // The other phone can only restart from its game-over menu, which it shows at the winning
    // landing; this phone may still be replaying that shot. Its restart waits for the landing
    // here, so that this phone too ends the duel and counts the win before starting again.
    if (restartPressed == 2 && shotUnderway()) return;
    // Only a restart pressed here is sent. Code 2 came from the other phone, and sending it back
    // would bounce the request between the two.
    if (restartPressed == 1) sendRestartMessage();
    if (restartPressed > 0) {
        restartPressed = 0;
        if (pauseGameoverScript) pauseGameoverScript->restartFunction();
        if (powerArrowScript) powerArrowScript->resetForRestartFunction();
    }
}

// The number in pausePressed names the player and its sign tells pause from resume. On Tovin's
// phone 2 and -2 are the other player's and are acted on, while 1 and -1 are its own and are sent;
// on Murak's phone it is the reverse.
void NetDuelVariables::pauseStep() {
    const bool first = connection && connection->ownsSide(DuelSide::Tovin);
    const bool second = connection && connection->ownsSide(DuelSide::Murak);
    const bool othersCode =
        (first && (pausePressed == 2 || pausePressed == -2)) || (second && (pausePressed == 1 || pausePressed == -1));
    if (othersCode && (connection->whereIam == "inGameOver" || connection->whereIam == "inGameOverQuitMenu")) {
        // The duel is over here, whatever the other phone still shows: its pause neither covers
        // the game-over menu nor, on resuming, takes this phone back into a duel that has ended.
        pausePressed = 0;
        return;
    }
    // first and second are true only with a connection, so connection can be used here without
    // another check. Clearing the code at the end also keeps the last branch from sending it back.
    if ((first && pausePressed == 2) || (second && pausePressed == 1)) {
        if (pauseGameoverScript) pauseGameoverScript->isPaused = true;
        show(pausedPanel, true);
        if (pausePanelText) pausePanelText->setText(connection->otherPlayerName() + kPausedSuffix);
        connection->whereIam = "inOppositePlayerPausePanel";
        pausePressed = 0;
    }
    if ((first && pausePressed == -2) || (second && pausePressed == -1)) {
        // Both panels close, since the player may have opened the leave question over the pause
        // notice before the other one resumed.
        if (pauseGameoverScript) pauseGameoverScript->isPaused = false;
        show(otherPlayerPauseQuitMenu, false);
        show(pausedPanel, false);
        connection->whereIam = "inGame";
        pausePressed = 0;
    } else if (pausePressed != 0) {
        // Reached with this phone's own code: 1 on Tovin's phone matches neither test above and
        // goes out unchanged.
        sendPauseMessage(pausePressed);
        pausePressed = 0;
    }
}

void NetDuelVariables::aimStep() {
    if (!connection) return;
    DuelSide side;
    if (tovinTurn && connection->ownsSide(DuelSide::Tovin))
        side = DuelSide::Tovin;
    else if (murakTurn && connection->ownsSide(DuelSide::Murak))
        side = DuelSide::Murak;
    else
        return;
    const Input& in = engine().input();
    const bool paused = pauseStopsAim() && pauseGameoverScript && pauseGameoverScript->isPaused;
    // From status 3 on the pointer is no longer read, so mouseX and mouseY keep the release point
    // until forwardLanding sends it. A drag outside the zone still moves them, but is not sent.
    if (in.pointerHeld() && mouseStatus <= 2 && !paused) {
        // The virtual screen follows the window's shape and size, which may change at any frame.
        xScale = yScale = VirtualScreen::of(engine()).scale;
        const Vec2 p = VirtualScreen::pointer(engine());
        mouseX = p.x;
        mouseY = p.y;
        if (AimRules::inZone(side, mouseX, mouseY)) {
            mouseStatus = 2;
            sendAimMessage(float(mouseX), float(mouseY), 2);
        }
    }
    // A release is taken even while paused: the shot leaves when the duel goes on.
    if (in.pointerReleased() && AimRules::inZone(side, mouseX, mouseY)) {
        // The zone test uses the point stored by the last held frame. The release is not sent now:
        // status 3 goes out with the landing.
        mouseStatus = 3;
        Log::debug("Object name from mouse button up block: " + objectName + " " + realText(SV_collX) + " " +
                   realText(SV_collY));
    }
}

void NetDuelVariables::forwardLanding() {
    if (!sendCollisionRPC) return;
    // The release point goes first, then the landing. Both messages must leave before the resets
    // below, which wipe the values they carry.
    sendAimMessage(float(mouseX), float(mouseY), 3);
    sendLandingMessage();
    sendCollisionRPC = false;
    objectName = "Empty";
    SV_collX = SV_collY = mouseX = mouseY = 0;
    mouseStatus = 0;
}

void NetDuelVariables::describe(nlohmann::json& out) const {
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
    out["shotsLanded"] = shotsLanded;
    out["tovinTournamentScore"] = tovinTournamentScore;
    out["murakTournamentScore"] = murakTournamentScore;
    out["restartPressed"] = restartPressed;
    out["pausePressed"] = pausePressed;
}

}  // namespace tvm
