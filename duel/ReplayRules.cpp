/*
 * Decides when a shot ends, by the tag it touched or by the reported landing point.
 */
#include "duel/ReplayRules.h"

namespace tvm {

bool ReplayRules::isLandingTag(const std::string& tag) {
    return tag == "Body" || tag == "WaterLine" || tag == "Stone" || tag == "Boundary";
}

bool ReplayRules::reachedReportedPoint(DuelSide side, double x, double y, double landingX, double landingY) {
    // Tovin shoots towards larger x and Murak towards smaller, so the comparison flips.
    const bool across = side == DuelSide::Tovin ? x >= landingX : x <= landingX;
    return across || y <= landingY;
}

}  // namespace tvm
