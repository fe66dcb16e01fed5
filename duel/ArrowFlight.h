#pragma once
// One frame of an arrow's flight: the arrow is placed at its side's start point (for the current
// body frame) plus the displacement so far, turned to its heading; then the displacement is
// advanced along the heading, and only after that the heading turns downwards until it points
// straight down. Murak's path is the mirror image of Tovin's.

#include "duel/DuelSide.h"

namespace tvm {

class ArrowFlight {
public:
    /// Where the arrow is drawn this frame: world position and rotation in degrees.
    struct Placement {
        double x = 0;
        double y = 0;
        double degrees = 0;
    };

    /// Runs one frame of dtSec seconds from the start point (startX, startY), updating the
    /// displacement (vx, vy) and the heading (radians); speed in units per second, dangle the
    /// turn rate in radians per second (negative). Returns where the arrow goes this frame.
    static Placement step(DuelSide side, double startX, double startY, double& vx, double& vy, double& heading,
                          double speed, double dangle, double dtSec);
};

}  // namespace tvm
