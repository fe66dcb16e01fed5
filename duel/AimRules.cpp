/*
 * Stateless arithmetic from a finger position to a shot. A point is tested against the zone and
 * turned into two pulls; the pulls choose the pose frames, speed and readouts, and the body frame
 * sets the heading. The two sides differ only by mirrored signs and bounds.
 */
#include "duel/AimRules.h"

#include <algorithm>

#include "duel/BowTables.h"

namespace tvm {

bool AimRules::inZone(DuelSide side, double x, double y) {
    const bool vertical = kZoneBottom < y && y < kZoneTop;
    if (side == DuelSide::Tovin) return vertical && kTovinLeft < x && x < kTovinRight;
    return vertical && kMurakLeft < x && x < kMurakRight;
}

double AimRules::horizontalPull(DuelSide side, double x) {
    return side == DuelSide::Tovin ? kTovinRight - x : x - kMurakLeft;
}

double AimRules::verticalPull(double y) { return kZoneTop - y; }

// Inside a zone the pulls give 0 to 9 and 0 to 13 by themselves; the clamp only keeps a frame
// index valid for a caller that passes a point from outside.
int AimRules::drawFrame(double horizontalPull) {
    return std::clamp(int(horizontalPull) / 20, 0, BowTables::kDrawFrames - 1);
}

int AimRules::bodyFrame(double verticalPull) {
    return std::clamp(int(verticalPull) / 20, 0, BowTables::kBodyFrames - 1);
}

double AimRules::heading(DuelSide side, int bodyFrame) {
    const double up = bodyFrame * 5 * kDegToRad;
    return side == DuelSide::Tovin ? up : -up;
}

double AimRules::launchSpeed(DuelSide side, double horizontalPull, double verticalPull, int wind) {
    const double windTerm = 0.75 * wind;
    // A deeper vertical pull weakens the horizontal one. Pulls of 100 and 140 give 8 + 100 / 11,
    // about 17.1; wind 4 then makes it 20.1 for Tovin and 14.1 for Murak.
    const double base = 8 + horizontalPull / (verticalPull / 14 + 1);
    return std::clamp(side == DuelSide::Tovin ? base + windTerm : base - windTerm, kMinSpeed, kMaxSpeed);
}

double AimRules::turnRate(double releaseY, double speed) { return (releaseY - kZoneTop) / (speed * 6); }

int AimRules::speedReadout(double horizontalPull) { return int(horizontalPull * 0.5); }

int AimRules::angleReadout(double verticalPull) { return int(verticalPull / 3.5); }

double AimRules::firstOffset(double tableValue, double worldSpan, int screenPixels) {
    // The lower bound of 1 avoids a division by zero when the screen size is 0.
    return tableValue * worldSpan / double(std::max(screenPixels, 1));
}

}  // namespace tvm
