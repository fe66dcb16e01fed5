/*
 * Gives a shot its speed first, then its turn rate, which divides by that speed.
 */
#include "archery/ArcheryAimRules.h"

#include <algorithm>

#include "duel/AimRules.h"

namespace tvm {

double ArcheryAimRules::launchSpeed(double horizontalPull, double verticalPull) {
    // Pulls of 60 and 28 give 60 / 3 + 10 = 30.
    return std::clamp(horizontalPull / (verticalPull / 14 + 1) + 10, AimRules::kMinSpeed, AimRules::kMaxSpeed);
}

double ArcheryAimRules::turnRate(double releaseY, double speed) {
    return (releaseY - AimRules::kZoneTop) / (speed * 10);
}

}  // namespace tvm
