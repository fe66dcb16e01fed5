#pragma once
// Tovin's arrow in the local-network duel.

#include "duel/NetDuelTovinArrow.h"

namespace tvm {

class hostnet_tovinArrow : public NetDuelTovinArrow {
    TVM_COMPONENT_UNIQUE(hostnet_tovinArrow)
};

}  // namespace tvm
