/*
 * Moves the computer's finger down to a target height, then rightwards, one frame per call. The
 * caller keeps a State between frames; drawTargetRow sets the height and speed in it that step
 * then works towards. The remaining methods compute only from their arguments.
 */
#include "duel/ComputerArcher.h"

#include <algorithm>
#include <cmath>

#include "duel/AimRules.h"
#include "platform/core/Random.h"

namespace tvm {

double ComputerArcher::speedForTargetY(double targetY) {
    // Height 57 gives 5 - 1 = row 4, speed 16; the clamp puts heights below 10 in row 0.
    const int row = std::clamp(int(std::floor(targetY / 10)) - 1, 0, int(autoSpeed.size()) - 1);
    return autoSpeed[std::size_t(row)];
}

void ComputerArcher::drawTargetRow(State& state, Random& random) {
    state.targetY = random.range(kLowestTargetY, kHighestTargetY + 1);
    state.tempSpeed = speedForTargetY(state.targetY);
}

double ComputerArcher::expertTargetX(double tempSpeed, double targetY, int wind) {
    const double x = (tempSpeed - 8 + 0.75 * wind) * ((AimRules::kZoneTop - targetY) / 14 + 1) + AimRules::kMurakLeft;
    return std::clamp(x, kMinTargetX, kMaxTargetX);
}

ComputerArcher::Action ComputerArcher::step(State& s, bool isBeginner, int wind, double dtSec, bool arrowInFlight,
                                            Random& random) {
    // The beginner's target is drawn anew each frame, so the finger stops at the first draw not
    // beyond autoX.
    s.targetX = isBeginner ? double(random.range(float(kMinTargetX), float(kMaxTargetX)))
                           : expertTargetX(s.tempSpeed, s.targetY, wind);
    if (s.autoY > s.targetY) {
        // A step may pass the target by at most one unit, which ends this phase on the next frame.
        s.autoY = std::clamp(s.autoY - kFingerSpeed * dtSec, s.targetY - 1, kStartY);
    } else if (s.autoX < s.targetX) {
        s.autoX = std::clamp(s.autoX + kFingerSpeed * dtSec, kStartX, s.targetX + 1);
    } else {
        if (AimRules::inZone(DuelSide::Murak, s.autoX, s.autoY) && !arrowInFlight) return Action::Release;
        return Action::Nothing;
    }
    return AimRules::inZone(DuelSide::Murak, s.autoX, s.autoY) ? Action::Pose : Action::Nothing;
}

int ComputerArcher::powerArrowFromDraw(double draw) {
    const double whole = std::floor(draw);
    const double fraction = draw - whole;
    int t = int(whole);
    // Halves go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2.
    if (fraction > 0.5 || (fraction == 0.5 && t % 2 != 0)) ++t;
    return std::clamp(t, 0, 3);
}

}  // namespace tvm
