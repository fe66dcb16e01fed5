/*
 * Adds Tovin's run of consecutive hits to the reported arrow state.
 */
#include "duel/NetDuelTovinArrow.h"

#include <nlohmann/json.hpp>

namespace tvm {

void NetDuelTovinArrow::describe(nlohmann::json& out) const {
    describeEffects(out);
    out["consecutiveHit_tovin"] = consecutiveHit_tovin;
}

}  // namespace tvm
