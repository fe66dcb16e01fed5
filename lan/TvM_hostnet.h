#pragma once
// The local-network duel's controller, on both phones: the shared networked duel's controller.

#include "duel/NetDuelRig.h"

namespace tvm {

class TvM_hostnet : public NetDuelRig {
    TVM_COMPONENT_UNIQUE(TvM_hostnet)
};

}  // namespace tvm
