#pragma once
// Tovin's arrow in the online duel.

#include "duel/NetDuelTovinArrow.h"

namespace tvm {

class tovinArrow_roomnet : public NetDuelTovinArrow {
    TVM_COMPONENT_UNIQUE(tovinArrow_roomnet)
};

}  // namespace tvm
