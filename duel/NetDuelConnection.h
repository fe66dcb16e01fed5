#pragma once
// The connection controller of a networked duel, as the duel's shared pieces see it: which
// archers this phone aims, the players' names, the scene's menu state and the way out of a
// connected game. The local-network and the online duels each give their own.

#include <string>

#include "duel/DuelSide.h"
#include "platform/core/Component.h"

namespace tvm {

class NetDuelConnection : public Component {
public:
    /// The scene's menu state; the back key acts on it.
    std::string whereIam;

    /// Whether this phone aims and shoots the side's archer.
    virtual bool ownsSide(DuelSide side) const = 0;
    /// The name of the player of the side, as the game-over panel and the winner line show it.
    virtual std::string playerName(DuelSide side) const = 0;
    /// Leaves the connected game, then loads the front page, or exits the app when exitApp is set.
    virtual void leaveDuel(bool exitApp) = 0;

    /// Whether this phone plays Tovin, the first player.
    bool playsTovin() const { return ownsSide(DuelSide::Tovin); }
    /// The name of the player on the other phone.
    std::string otherPlayerName() const { return playerName(playsTovin() ? DuelSide::Murak : DuelSide::Tovin); }

protected:
    NetDuelConnection() = default;
};

}  // namespace tvm
