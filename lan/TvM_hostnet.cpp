/*
 * Runs the duel's turns on each phone from the state in hostnet_sendVariable. Each frame the side
 * on turn has its mouse status turned into aiming, a shot or a cancelled aim, and a flying arrow
 * is moved. Once an arrow component sets isCollide, landing passes the turn on and checks for a
 * win.
 */
#include "lan/TvM_hostnet.h"

#include <nlohmann/json.hpp>

#include "duel/AimRules.h"
#include "duel/HitRules.h"
#include "lan/hostnet_pauseScript.h"
#include "lan/hostnet_powerArrow.h"
#include "lan/hostnet_sendVariable.h"
#include "lan/myHostnetScript.h"
#include "lan/netDiscovery.h"
#include "platform/core/Scene.h"
#include "platform/ui/Label.h"

namespace tvm {

void TvM_hostnet::start() {
    lookUpRig();
    // The readout is always on in this duel.
    for (GameObject* o : {speedAngleMonitor, scene().find("Speed_text"), scene().find("Angle_text")})
        if (o) o->setActive(true);
    powerArrowScript = scene().findComponent<hostnet_powerArrow>();
    quit_pause_script = scene().findComponent<hostnet_pauseScript>();
    variableScript = scene().findComponent<hostnet_sendVariable>();
    MyHostnetScript = scene().findComponent<myHostnetScript>();
    discovery_ = scene().findComponent<netDiscovery>();
}

void TvM_hostnet::update() {
    // A pause also holds an arrow in flight, since moving it is part of the skipped work.
    if (!variableScript || (quit_pause_script && quit_pause_script->isPaused)) return;
    // When Tovin's arrow lands in this call, murakTurn is already true at the next line, so
    // Murak's part runs in the same frame with mouse status 0.
    if (variableScript->tovinTurn) part(DuelSide::Tovin);
    if (variableScript->murakTurn) part(DuelSide::Murak);
}

void TvM_hostnet::part(DuelSide side) {
    hostnet_sendVariable& v = *variableScript;
    SideView s = view(side);
    if (v.mouseStatus == 2 && AimRules::inZone(side, v.mouseX, v.mouseY)) aim(s, v.mouseX, v.mouseY, true);
    if (v.mouseStatus == 3) {
        // Status 4 matches neither test above, so a release is handled once.
        v.mouseStatus = 4;
        if (AimRules::inZone(side, v.mouseX, v.mouseY) && !s.shoot) {
            const int type = !powerArrowScript         ? 0
                             : side == DuelSide::Tovin ? powerArrowScript->tovinArrowType
                                                       : powerArrowScript->murakArrowType;
            shoot(s, v.mouseX, v.mouseY, v.wind, type);
        } else {
            standUp(s);
            showIndication(true);
        }
    }
    if (s.shoot) {
        moveArrow(s);
        if (v.isCollide) landing(s);
    }
}

void TvM_hostnet::landing(SideView s) {
    hostnet_sendVariable& v = *variableScript;
    const bool tovin = s.side == DuelSide::Tovin;
    // Cleared before the turn changes, because a replaying arrow does nothing while it is set.
    v.isCollide = false;
    putArrowBack(s);
    markOtherArcher(s.side);
    v.tovinTurn = !tovin;
    v.murakTurn = tovin;
    // The phone that owns the archer who shoots next chooses the next wind.
    if (discovery_ && (tovin ? discovery_->isSecondPlayer() : discovery_->isFirstPlayer())) v.sendWind = true;
    standUp(s);
    // The chosen type lasts for one shot, then returns to 0.
    if (powerArrowScript) (tovin ? powerArrowScript->tovinArrowType : powerArrowScript->murakArrowType) = 0;
    v.mouseStatus = 0;

    // Points belong to the shooter, so reaching kLifePoints means the side that just shot has won.
    // The turn has already been handed over by now.
    if ((tovin ? v.tovinPoint : v.murakPoint) < HitRules::kLifePoints) return;
    showIndication(false);
    const Label* name =
        MyHostnetScript ? (tovin ? MyHostnetScript->player1_name : MyHostnetScript->player2_name) : nullptr;
    (tovin ? v.tovinTournamentScore : v.murakTournamentScore) += 1;
    if (quit_pause_script) {
        quit_pause_script->whoWin = (name ? name->text() : std::string()) + " won!";
        quit_pause_script->gameover();
    }
}

void TvM_hostnet::describe(nlohmann::json& out) const { describeRig(out); }

}  // namespace tvm
