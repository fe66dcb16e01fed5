/*
 * Reports Tovin's hit streak, score and points on top of the state from describeShared.
 */
#include "duel/tovinArrowScript.h"

#include <nlohmann/json.hpp>

namespace tvm {

void tovinArrowScript::describe(nlohmann::json& out) const {
    describeShared(out);
    out["consecutiveHit_tovin"] = consecutiveHit_tovin;
    out["tovinScore"] = tovinScore;
    out["tovinPoint"] = tovinPoint;
}

}  // namespace tvm
