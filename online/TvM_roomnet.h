#pragma once
// The online duel's controller, on both phones: the shared networked duel's controller.

#include "duel/NetDuelRig.h"

namespace tvm {

class TvM_roomnet : public NetDuelRig {
    TVM_COMPONENT_UNIQUE(TvM_roomnet)
};

}  // namespace tvm
