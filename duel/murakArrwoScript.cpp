/*
 * Reports Murak's hit streak, score and points on top of the state from describeShared.
 */
#include "duel/murakArrwoScript.h"

#include <nlohmann/json.hpp>

namespace tvm {

void murakArrwoScript::describe(nlohmann::json& out) const {
    describeShared(out);
    out["consecutiveHit_murak"] = consecutiveHit_murak;
    out["murakScore"] = murakScore;
    out["murakPoint"] = murakPoint;
}

}  // namespace tvm
