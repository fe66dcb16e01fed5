#pragma once
// What a networked duel takes from the other phone, beyond the message being well formed: only the
// values a phone playing by the rules can send. The online and the local-network duels both check
// what they receive with these; a value that fails is dropped with the whole message.

#include <string>
#include <vector>

#include "duel/DuelSide.h"
#include "duel/HitRules.h"

namespace tvm {

class NetDuelChecks {
public:
    /// The most life points a side can have taken: the last hit before ten may be a power arrow
    /// that takes four.
    static constexpr int kMostPoints = HitRules::kLifePoints - 1 + 4;

    /// An aim status the other phone sends: 2 dragging, 3 released.
    static bool aimStatus(int status);
    /// A place on the field or the screen: any finite number.
    static bool place(double v);
    /// Life points taken by one side: 0 to kMostPoints.
    static bool points(int points);
    /// A running score: never negative.
    static bool score(int score);
    /// A turn's wind: -8 to 7.
    static bool wind(int wind);
    /// A pause code: 1 or 2 (that player paused), -1 or -2 (resumed).
    static bool pauseCode(int code);
    /// The pause codes the other phone's own player makes, as this phone sees them.
    static bool othersPauseCode(int code, bool thisPhonePlaysTovin);
    /// The only restart value a phone sends: 2, "the other player asked".
    static bool restart(int value);
    /// What a reported landing was on: one of the landing tags, or "Empty" (none).
    static bool landingTag(const std::string& tag);
    /// The six power-arrow button names, Tovin's three then Murak's, in the order they are applied.
    static const std::vector<std::string>& powerButtonNames();
    /// One of the power-arrow buttons; with side given, one of that archer's.
    static bool powerButton(const std::string& name);
    static bool powerButton(const std::string& name, DuelSide side);
};

}  // namespace tvm
