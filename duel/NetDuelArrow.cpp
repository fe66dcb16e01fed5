/*
 * Settles where an arrow lands, by one of two paths that meet in NetDuelVariables. On the phone
 * that owns the archer, a collision stores the contact point and the struck tag there; on the
 * other phone, update() compares the replayed arrow with those values in each frame. Both paths
 * count a body hit or end the streak, play the ground effect and raise isCollide, on which the rig
 * ends the flight.
 */
#include "duel/NetDuelArrow.h"

#include "duel/NetDuelConnection.h"
#include "duel/NetDuelPause.h"
#include "duel/NetDuelPowerArrows.h"
#include "duel/NetDuelVariables.h"
#include "duel/ReplayRules.h"
#include "platform/core/Scene.h"
#include "platform/ui/Label.h"

namespace tvm {

void NetDuelArrow::awake() {
    findEffects();
    GameObject* label = scene().find(side() == DuelSide::Tovin ? "TovinScore" : "MurakScore");
    scoreText() = label ? label->getComponent<Label>() : nullptr;
}

void NetDuelArrow::start() {
    prepareEffects();
    opponentLifeBar() = scene().find(side() == DuelSide::Tovin ? "lifebar_murak" : "lifebar_tovin");
    powerArrowScript = scene().findComponent<NetDuelPowerArrows>();
    quit_pause_script = scene().findComponent<NetDuelPause>();
    variableScript = scene().findComponent<NetDuelVariables>();
    connection = scene().findComponent<NetDuelConnection>();
}

bool NetDuelArrow::ownsArcher() const { return connection && connection->ownsSide(side()); }

// False while variableScript is null, so the callers that pass this check may use it freely.
bool NetDuelArrow::archersTurn() const {
    return variableScript && (side() == DuelSide::Tovin ? variableScript->tovinTurn : variableScript->murakTurn);
}

int NetDuelArrow::arrowType() const {
    if (!powerArrowScript) return 0;
    return side() == DuelSide::Tovin ? powerArrowScript->tovinArrowType : powerArrowScript->murakArrowType;
}

std::string NetDuelArrow::struckArcher() const { return side() == DuelSide::Tovin ? "Murak" : "Tovin"; }

// Needs variableScript. Both callers come here only after archersTurn() has returned true, and
// score() relies on the same order.
int& NetDuelArrow::points() {
    return side() == DuelSide::Tovin ? variableScript->tovinPoint : variableScript->murakPoint;
}

int& NetDuelArrow::score() {
    return side() == DuelSide::Tovin ? variableScript->tovinScore : variableScript->murakScore;
}

void NetDuelArrow::onCollisionEnter(const Collision& collision) {
    // Only the owner's physics decides where the arrow lands; every contact of its turn counts.
    if (!ownsArcher() || !archersTurn()) return;
    NetDuelVariables& v = *variableScript;
    // A collision without a contact point is reported at the arrow's own position.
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
    // Only a landing tag raises isCollide and forwards the result; after another contact the turn
    // stays with this archer.
    if (ReplayRules::isLandingTag(tag)) {
        v.isCollide = true;
        v.sendCollisionRPC = true;
    } else {
        v.mouseStatus = 0;
    }
}

void NetDuelArrow::update() {
    // The other phone: the replayed flight ends where the owner's arrow landed, once.
    if (ownsArcher() || !archersTurn() || variableScript->isCollide) return;
    NetDuelVariables& v = *variableScript;
    const Vec3 at = transform().position();
    if (!ReplayRules::reachedReportedPoint(side(), at.x, at.y, v.SV_collX, v.SV_collY) ||
        !ReplayRules::isLandingTag(v.objectName))
        return;
    if (v.objectName == "Body")
        bodyHit(arrowType(), points(), score(), consecutiveHits(), scoreText(), opponentLifeBar(), false, v.SV_collX,
                v.SV_collY, struckArcher());
    else
        consecutiveHits() = 0;
    groundEffect(v.objectName, v.SV_collX, v.SV_collY);
    // Keeps the next frame from counting the same hit again. The rig clears the flag in the same
    // call that passes the turn on.
    v.isCollide = true;
}

}  // namespace tvm
