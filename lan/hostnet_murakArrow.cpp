/*
 * Reports the shared effect state together with Murak's run of consecutive hits.
 */
#include "lan/hostnet_murakArrow.h"

#include <nlohmann/json.hpp>

namespace tvm {

void hostnet_murakArrow::describe(nlohmann::json& out) const {
    describeEffects(out);
    out["consecutiveHit_murak"] = consecutiveHit_murak;
}

}  // namespace tvm
