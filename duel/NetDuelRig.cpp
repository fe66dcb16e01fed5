/*
 * Runs both archers from mouseStatus: 2 poses the archer, 3 shoots and at once becomes 4, and
 * landing() returns it to 0. During a flight the arrow is moved each frame until isCollide is set.
 * landing() then passes the turn on and checks whether the shooter has won. Everything in update()
 * waits while the duel is paused.
 */
#include "duel/NetDuelRig.h"

#include <nlohmann/json.hpp>

#include "duel/AimRules.h"
#include "duel/HitRules.h"
#include "duel/NetDuelConnection.h"
#include "duel/NetDuelPause.h"
#include "duel/NetDuelPowerArrows.h"
#include "duel/NetDuelVariables.h"
#include "platform/core/Scene.h"

namespace tvm {

void NetDuelRig::start() {
    lookUpRig();
    // The readout is always on in this duel.
    for (GameObject* o : {speedAngleMonitor, scene().find("Speed_text"), scene().find("Angle_text")})
        if (o) o->setActive(true);
    powerArrowScript = scene().findComponent<NetDuelPowerArrows>();
    quit_pause_script = scene().findComponent<NetDuelPause>();
    variableScript = scene().findComponent<NetDuelVariables>();
    connection = scene().findComponent<NetDuelConnection>();
}

void NetDuelRig::update() {
    if (!variableScript || (quit_pause_script && quit_pause_script->isPaused)) return;
    if (variableScript->tovinTurn) part(DuelSide::Tovin);
    // A landing in Tovin's part sets murakTurn, so Murak's part runs in the same frame;
    // mouseStatus is already 0 by then, so it neither aims nor shoots.
    if (variableScript->murakTurn) part(DuelSide::Murak);
}

void NetDuelRig::part(DuelSide side) {
    NetDuelVariables& v = *variableScript;
    SideView s = view(side);
    if (v.mouseStatus == 2 && AimRules::inZone(side, v.mouseX, v.mouseY)) aim(s, v.mouseX, v.mouseY, true);
    if (v.mouseStatus == 3) {
        // Makes one release count once. If it stayed 3, the next frame would find the arrow
        // flying, take the else branch and stand the archer up.
        v.mouseStatus = 4;
        if (AimRules::inZone(side, v.mouseX, v.mouseY) && !s.shoot) {
            const int type = !powerArrowScript         ? 0
                             : side == DuelSide::Tovin ? powerArrowScript->tovinArrowType
                                                       : powerArrowScript->murakArrowType;
            shoot(s, v.mouseX, v.mouseY, v.wind, type);
        } else {
            // A release outside the zone is no shot: the archer keeps the turn and the marker
            // comes back.
            standUp(s);
            showIndication(true);
        }
    }
    if (s.shoot) {
        moveArrow(s);
        if (v.isCollide) landing(s);
    }
}

void NetDuelRig::landing(SideView s) {
    NetDuelVariables& v = *variableScript;
    const bool tovin = s.side == DuelSide::Tovin;
    v.isCollide = false;
    ++v.shotsLanded;
    putArrowBack(s);
    markOtherArcher(s.side);
    v.tovinTurn = !tovin;
    v.murakTurn = tovin;
    // The phone that owns the archer who shoots next chooses the next wind.
    if (connection && connection->ownsSide(tovin ? DuelSide::Murak : DuelSide::Tovin)) v.sendWind = true;
    standUp(s);
    // A power type lasts for one shot.
    if (powerArrowScript) (tovin ? powerArrowScript->tovinArrowType : powerArrowScript->murakArrowType) = 0;
    v.mouseStatus = 0;

    // Tests for ten or more because a hit can overshoot: 9 points and a type 3 hit make 13.
    if ((tovin ? v.tovinPoint : v.murakPoint) < HitRules::kLifePoints) return;
    showIndication(false);
    (tovin ? v.tovinTournamentScore : v.murakTournamentScore) += 1;
    if (quit_pause_script) {
        quit_pause_script->whoWin = (connection ? connection->playerName(s.side) : std::string()) + " won!";
        quit_pause_script->gameover();
    }
}

void NetDuelRig::abandonShots() {
    for (DuelSide side : {DuelSide::Tovin, DuelSide::Murak}) {
        SideView s = view(side);
        putArrowBack(s);
        standUp(s);
    }
    // markOtherArcher() takes the archer who is not to be marked, so Murak is passed on Tovin's
    // turn.
    if (variableScript) markOtherArcher(variableScript->tovinTurn ? DuelSide::Murak : DuelSide::Tovin);
}

void NetDuelRig::describe(nlohmann::json& out) const { describeRig(out); }

}  // namespace tvm
