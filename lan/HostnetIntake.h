#pragma once
// What this phone takes from the other phone in the local-network duel, judged from this phone's
// role and whose turn it is. Beyond being well formed, a message must carry values a phone playing
// by the rules can send (the networked duels' shared checks), and only what belongs to the other
// phone's archer: its aims, landings and power buttons in its own turn, its own player's pause
// codes. Each check returns the empty text when the message is taken, else why it is dropped.

#include <string>

#include "lan/HostnetMessages.h"

namespace tvm {

class HostnetIntake {
public:
    /// This phone's role and the duel's turn, as the checks see them.
    struct View {
        /// This phone hosts and plays Tovin; the other phone plays Murak.
        bool firstPlayer = false;
        /// This phone joined and plays Murak.
        bool secondPlayer = false;
        bool tovinTurn = true;
        bool murakTurn = false;
    };

    /// A command is for the first player's phone, a client call for the second's.
    static std::string role(const View& v, bool command);
    static std::string aim(const View& v, const MouseVars& m);
    static std::string landing(const View& v, const CollisionPoint& c);
    static std::string button(const View& v, const std::string& name);
    static std::string pause(const View& v, int code);
    static std::string restart(int value);
    static std::string wind(const WindVars& w);
    /// Whether it is the turn of the other phone's archer.
    static bool othersTurn(const View& v);
};

}  // namespace tvm
