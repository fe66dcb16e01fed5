/*
 * Settles the end of an arrow's flight on both phones through the fields of hostnet_sendVariable.
 * On the phone that owns the archer, onCollisionEnter records the contact point, tag and flags
 * there. On the other phone, update polls those fields and ends the replayed flight at the
 * reported point. Both paths run the hit and ground effects before setting isCollide, which the
 * duel's controller takes as the signal to close the turn.
 */
#include "lan/HostnetArrow.h"

#include "duel/ReplayRules.h"
#include "lan/hostnet_pauseScript.h"
#include "lan/hostnet_powerArrow.h"
#include "lan/hostnet_sendVariable.h"
#include "lan/netDiscovery.h"
#include "platform/core/Scene.h"
#include "platform/ui/Label.h"

namespace tvm {

void HostnetArrow::awake() {
    findEffects();
    GameObject* label = scene().find(side() == DuelSide::Tovin ? "TovinScore" : "MurakScore");
    scoreText() = label ? label->getComponent<Label>() : nullptr;
}

void HostnetArrow::start() {
    prepareEffects();
    opponentLifeBar() = scene().find(side() == DuelSide::Tovin ? "lifebar_murak" : "lifebar_tovin");
    powerArrowScript = scene().findComponent<hostnet_powerArrow>();
    quit_pause_script = scene().findComponent<hostnet_pauseScript>();
    variableScript = scene().findComponent<hostnet_sendVariable>();
    myDiscoveryCode = scene().findComponent<netDiscovery>();
}

bool HostnetArrow::ownsArcher() const {
    if (!myDiscoveryCode) return false;
    return side() == DuelSide::Tovin ? myDiscoveryCode->isFirstPlayer() : myDiscoveryCode->isSecondPlayer();
}

bool HostnetArrow::archersTurn() const {
    // Callers test this before touching variableScript, so the null check here also covers their
    // later dereferences.
    return variableScript && (side() == DuelSide::Tovin ? variableScript->tovinTurn : variableScript->murakTurn);
}

int HostnetArrow::arrowType() const {
    if (!powerArrowScript) return 0;
    return side() == DuelSide::Tovin ? powerArrowScript->tovinArrowType : powerArrowScript->murakArrowType;
}

std::string HostnetArrow::struckArcher() const { return side() == DuelSide::Tovin ? "Murak" : "Tovin"; }

// Needs variableScript to be set; the callers here have already passed archersTurn().
int& HostnetArrow::points() {
    return side() == DuelSide::Tovin ? variableScript->tovinPoint : variableScript->murakPoint;
}

int& HostnetArrow::score() {
    return side() == DuelSide::Tovin ? variableScript->tovinScore : variableScript->murakScore;
}

void HostnetArrow::onCollisionEnter(const Collision& collision) {
    // Only the owner's physics decides where the arrow lands; every contact of its turn counts.
    if (!ownsArcher() || !archersTurn()) return;
    hostnet_sendVariable& v = *variableScript;
    // A contact reported without a point falls back to the arrow's own position.
    const Vec2 point = collision.hasPoint ? collision.point : transform().position().xy();
    collX = v.SV_collX = point.x;
    collY = v.SV_collY = point.y;
    const std::string tag = collision.other ? collision.other->tag() : std::string();
    v.objectName = tag;
    if (tag == "Body")
        bodyHit(arrowType(), points(), score(), consecutiveHits(), scoreText(), opponentLifeBar(), true, collX, collY,
                struckArcher());
    else
        consecutiveHits() = 0;
    groundEffect(tag, collX, collY);
    if (ReplayRules::isLandingTag(tag)) {
        v.isCollide = true;
        v.sendCollisionRPC = true;
    } else {
        // Contact with a tag that is not a landing leaves isCollide alone, so it does not end the
        // turn.
        v.mouseStatus = 0;
    }
}

void HostnetArrow::update() {
    // The other phone: the replayed flight ends where the owner's arrow landed, once.
    if (ownsArcher() || !archersTurn() || variableScript->isCollide) return;
    hostnet_sendVariable& v = *variableScript;
    const Vec3 at = transform().position();
    // The flight goes on until the arrow reaches the reported point and the reported tag is a
    // landing tag.
    if (!ReplayRules::reachedReportedPoint(side(), at.x, at.y, v.SV_collX, v.SV_collY) ||
        !ReplayRules::isLandingTag(v.objectName))
        return;
    if (v.objectName == "Body")
        bodyHit(arrowType(), points(), score(), consecutiveHits(), scoreText(), opponentLifeBar(), false, v.SV_collX,
                v.SV_collY, struckArcher());
    else
        consecutiveHits() = 0;
    groundEffect(v.objectName, v.SV_collX, v.SV_collY);
    // Stops the next frame from counting the same hit again, because update returns early while
    // this is set.
    v.isCollide = true;
}

}  // namespace tvm
