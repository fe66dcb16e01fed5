/*
 * Range and membership tests on single received values. They know nothing of the duel's progress,
 * so a value can pass here and still come out of turn.
 */
#include "duel/NetDuelChecks.h"

#include <algorithm>
#include <cmath>

#include "duel/ReplayRules.h"

namespace tvm {

bool NetDuelChecks::aimStatus(int status) { return status == 2 || status == 3; }

bool NetDuelChecks::place(double v) { return std::isfinite(v); }

// The upper bound is 10 - 1 + 4 = 13, so 13 passes and 14 fails.
bool NetDuelChecks::points(int points) { return points >= 0 && points <= kMostPoints; }

bool NetDuelChecks::score(int score) { return score >= 0; }

bool NetDuelChecks::wind(int wind) { return wind >= -8 && wind <= 7; }

bool NetDuelChecks::pauseCode(int code) { return code == 1 || code == 2 || code == -1 || code == -2; }

bool NetDuelChecks::othersPauseCode(int code, bool thisPhonePlaysTovin) {
    // On Tovin's phone the other player is 2, so just 2 and -2 pass.
    const int other = thisPhonePlaysTovin ? 2 : 1;
    return code == other || code == -other;
}

bool NetDuelChecks::restart(int value) { return value == 2; }

bool NetDuelChecks::landingTag(const std::string& tag) { return tag == "Empty" || ReplayRules::isLandingTag(tag); }

const std::vector<std::string>& NetDuelChecks::powerButtonNames() {
    static const std::vector<std::string> names{"tovinarrow1_pressed", "tovinarrow2_pressed", "tovinarrow3_pressed",
                                                "murakarrow1_pressed", "murakarrow2_pressed", "murakarrow3_pressed"};
    return names;
}

bool NetDuelChecks::powerButton(const std::string& name) {
    const auto& names = powerButtonNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool NetDuelChecks::powerButton(const std::string& name, DuelSide side) {
    const auto& names = powerButtonNames();
    // Depends on the list's order: Tovin's names fill indexes 0 to 2 and Murak's 3 to 5, so a
    // Tovin name fails when Murak is asked for.
    const auto first = names.begin() + (side == DuelSide::Tovin ? 0 : 3);
    return std::find(first, first + 3, name) != first + 3;
}

}  // namespace tvm
