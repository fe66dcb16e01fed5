#pragma once
// Pause, quit and game over of the local-network duel: the shared networked duel's, with the
// in-game quit confirmation freezing this phone's duel.

#include "duel/NetDuelPause.h"

namespace tvm {

class myHostnetScript;
class netDiscovery;

class hostnet_pauseScript : public NetDuelPause {
    TVM_COMPONENT_UNIQUE(hostnet_pauseScript)
public:
    myHostnetScript* MyHostnetScript = nullptr;
    netDiscovery* myDiscoveryCode = nullptr;

    void start() override;
};

}  // namespace tvm
