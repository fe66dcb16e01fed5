/*
 * Judges an incoming message in a fixed order: its values first, through NetDuelChecks, then its
 * sender's role or turn. The first test to fail supplies the reason, so a bad value sent out of
 * turn is reported as out of range. Nothing is remembered between calls; the caller supplies the
 * role and turn in a View.
 */
#include "lan/HostnetIntake.h"

#include "duel/NetDuelChecks.h"

namespace tvm {
namespace {

const std::string kTaken;
const std::string kOutOfRange = "with values out of range";
const std::string kOutOfTurn = "out of its archer's turn";

}  // namespace

// With neither role set this is false, so aims, landings and buttons are all refused. On the
// hosting phone it is true exactly while murakTurn is set.
bool HostnetIntake::othersTurn(const View& v) {
    return (v.firstPlayer && v.murakTurn) || (v.secondPlayer && v.tovinTurn);
}

std::string HostnetIntake::role(const View& v, bool command) {
    return (command ? v.firstPlayer : v.secondPlayer) ? kTaken : "for a phone of the other role";
}

std::string HostnetIntake::aim(const View& v, const MouseVars& m) {
    if (!NetDuelChecks::place(m.x) || !NetDuelChecks::place(m.y) || !NetDuelChecks::aimStatus(m.status))
        return kOutOfRange;
    return othersTurn(v) ? kTaken : kOutOfTurn;
}

std::string HostnetIntake::landing(const View& v, const CollisionPoint& c) {
    if (!NetDuelChecks::place(c.x) || !NetDuelChecks::place(c.y) || !NetDuelChecks::landingTag(c.tag) ||
        !NetDuelChecks::points(c.tovinPoint) || !NetDuelChecks::points(c.murakPoint) ||
        !NetDuelChecks::score(c.tovinScore) || !NetDuelChecks::score(c.murakScore))
        return kOutOfRange;
    return othersTurn(v) ? kTaken : kOutOfTurn;
}

std::string HostnetIntake::button(const View& v, const std::string& name) {
    // An unknown name must stop here, or the next test could blame the wrong archer.
    if (!NetDuelChecks::powerButton(name)) return kOutOfRange;
    // A press of this phone's own archer's button is never the other phone's to make.
    if (!NetDuelChecks::powerButton(name, v.firstPlayer ? DuelSide::Murak : DuelSide::Tovin))
        return "for this phone's archer";
    return othersTurn(v) ? kTaken : kOutOfTurn;
}

std::string HostnetIntake::pause(const View& v, int code) {
    // The turn is not consulted, so a pause is taken during either archer's turn.
    if (!NetDuelChecks::pauseCode(code)) return kOutOfRange;
    // This phone's own codes coming back would be sent on again.
    return NetDuelChecks::othersPauseCode(code, v.firstPlayer) ? kTaken : "with this phone's own pause code";
}

std::string HostnetIntake::restart(int value) { return NetDuelChecks::restart(value) ? kTaken : kOutOfRange; }

std::string HostnetIntake::wind(const WindVars& w) { return NetDuelChecks::wind(w.wind) ? kTaken : kOutOfRange; }

}  // namespace tvm
