/*
 * Reports the state of Murak's arrow: effects and hit streak.
 */
#include "duel/NetDuelMurakArrow.h"

#include <nlohmann/json.hpp>

namespace tvm {

void NetDuelMurakArrow::describe(nlohmann::json& out) const {
    describeEffects(out);
    out["consecutiveHit_murak"] = consecutiveHit_murak;
}

}  // namespace tvm
