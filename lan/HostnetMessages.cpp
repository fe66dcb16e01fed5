/*
 * Indexes kHostnetMessages by enum value, so both orders must match.
 */
#include "lan/HostnetMessages.h"

namespace tvm {

const HostnetMessageNames& hostnetMessage(HostnetMessage id) { return kHostnetMessages[std::size_t(id)]; }

}  // namespace tvm
