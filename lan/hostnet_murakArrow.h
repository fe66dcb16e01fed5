#pragma once
// Murak's arrow in the local-network duel.

#include "duel/NetDuelMurakArrow.h"

namespace tvm {

class hostnet_murakArrow : public NetDuelMurakArrow {
    TVM_COMPONENT_UNIQUE(hostnet_murakArrow)
};

}  // namespace tvm
