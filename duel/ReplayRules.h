#pragma once
// How a networked duel ends a shot on the phone that did not shoot it: the shooter's phone reports
// where its arrow landed and on what, and the other phone flies the same shot and ends it once
// the arrow has reached that point. A landing is a contact with an archer's body, the water, a
// stone or the field's boundary; anything else lets the arrow fly on.

#include <string>

#include "duel/DuelSide.h"

namespace tvm {

class ReplayRules {
public:
    /// Whether a contact with an object of this tag ends a flight ("Body", "WaterLine", "Stone",
    /// "Boundary").
    static bool isLandingTag(const std::string& tag);
    /// Whether an arrow of side at world (x, y) has reached the reported landing point: past it
    /// towards the opponent, or at or below its height.
    static bool reachedReportedPoint(DuelSide side, double x, double y, double landingX, double landingY);
};

}  // namespace tvm
