#pragma once
// The power arrows of the local-network duel: a press is sent over the connection's player object.

#include "duel/NetDuelPowerArrows.h"

namespace tvm {

class hostnet_powerArrow : public NetDuelPowerArrows {
    TVM_COMPONENT_UNIQUE(hostnet_powerArrow)

protected:
    void sendPress(const std::string& name) override;
};

}  // namespace tvm
