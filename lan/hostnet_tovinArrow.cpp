/*
 * Reports the arrow's effect state and consecutive hit count as JSON.
 */
#include "lan/hostnet_tovinArrow.h"

#include <nlohmann/json.hpp>

namespace tvm {

void hostnet_tovinArrow::describe(nlohmann::json& out) const {
    describeEffects(out);
    out["consecutiveHit_tovin"] = consecutiveHit_tovin;
}

}  // namespace tvm
