#pragma once
// The local-network duel's controller, on both phones: poses, shoots and flies both archers from
// the message layer's aim, whoever's phone it came from; at each landing it hands the turn over,
// asks for the next wind on the phone whose archer shoots next, and ends the duel at ten points,
// counting wins per archer.

#include "duel/DuelRig.h"

namespace tvm {

class hostnet_pauseScript;
class hostnet_powerArrow;
class hostnet_sendVariable;
class myHostnetScript;
class netDiscovery;

class TvM_hostnet : public DuelRig {
    TVM_COMPONENT_UNIQUE(TvM_hostnet)
public:
    hostnet_powerArrow* powerArrowScript = nullptr;
    hostnet_pauseScript* quit_pause_script = nullptr;
    hostnet_sendVariable* variableScript = nullptr;
    myHostnetScript* MyHostnetScript = nullptr;

    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;

private:
    void part(DuelSide side);
    void landing(SideView s);

    netDiscovery* discovery_ = nullptr;
};

}  // namespace tvm
