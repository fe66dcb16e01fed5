#pragma once
// Murak's arrow in the online duel.

#include "duel/NetDuelMurakArrow.h"

namespace tvm {

class murakArrow_roomnet : public NetDuelMurakArrow {
    TVM_COMPONENT_UNIQUE(murakArrow_roomnet)
};

}  // namespace tvm
