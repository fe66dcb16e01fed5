#pragma once
// The controller of a networked duel, on both phones: poses, shoots and flies both archers from
// the message layer's aim, whoever's phone it came from; at each landing it hands the turn over,
// asks for the next wind on the phone whose archer shoots next, and ends the duel at ten points,
// counting wins per archer.

#include "duel/DuelRig.h"

namespace tvm {

class NetDuelConnection;
class NetDuelPause;
class NetDuelPowerArrows;
class NetDuelVariables;

class NetDuelRig : public DuelRig {
public:
    NetDuelPowerArrows* powerArrowScript = nullptr;
    NetDuelPause* quit_pause_script = nullptr;
    NetDuelVariables* variableScript = nullptr;
    NetDuelConnection* connection = nullptr;

    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;
    /// Ends every flight at once and stands both archers up, with the turn marker over the archer
    /// whose turn it is: for a shot that is dropped rather than finished.
    void abandonShots();

protected:
    NetDuelRig() = default;

private:
    void part(DuelSide side);
    void landing(SideView s);
};

}  // namespace tvm
