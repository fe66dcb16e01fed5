#pragma once
// The archery scene's launch: the duel's zone, pose frames, heading and first offset, with a
// launch speed and a turn rate of its own (there is no wind here).

namespace tvm {

class ArcheryAimRules {
public:
    /// The launch speed from the real-valued pulls at the release point, within [10, 100] units/s.
    static double launchSpeed(double horizontalPull, double verticalPull);
    /// The turn rate from the release height and the speed, radians per second (negative).
    static double turnRate(double releaseY, double speed);
};

}  // namespace tvm
