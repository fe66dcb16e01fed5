/*
 * Advances one arrow over state the caller keeps: displacement and heading are updated in place
 * and must be passed back on the next frame.
 */
#include "duel/ArrowFlight.h"

#include <cmath>

#include "duel/AimRules.h"

namespace tvm {

ArrowFlight::Placement ArrowFlight::step(DuelSide side, double startX, double startY, double& vx, double& vy,
                                         double& heading, double speed, double dangle, double dtSec) {
    Placement out{startX + vx, startY + vy, heading * AimRules::kRadToDeg};
    const double dx = std::cos(heading) * speed * dtSec;
    const double dy = std::sin(heading) * speed * dtSec;
    if (side == DuelSide::Tovin) {
        vx += dx;
        vy += dy;
        if (heading * AimRules::kRadToDeg >= -90) heading += dangle * dtSec;
    } else {
        // Murak's heading is negative when aiming up, so subtracting both parts moves the arrow
        // left and up.
        vx -= dx;
        vy -= dy;
        if (heading * AimRules::kRadToDeg <= 90) heading -= dangle * dtSec;
    }
    return out;
}

}  // namespace tvm
