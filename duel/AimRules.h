#pragma once
// How a pull of the finger inside an archer's aiming zone becomes a pose and a shot. Everything
// here is in the 1067 x 600 virtual screen (origin bottom left), except the heading (radians),
// the speed (world units per second) and the turn rate (radians per second).

#include "duel/DuelSide.h"

namespace tvm {

class AimRules {
public:
    /// Size of the virtual screen every zone and pull is measured in.
    static constexpr double kVirtualWidth = 1067;
    static constexpr double kVirtualHeight = 600;
    /// The zones: Tovin 10 < x < 210, Murak 857 < x < 1057, both 10 < y < 290 (edges excluded).
    static constexpr double kTovinLeft = 10, kTovinRight = 210;
    static constexpr double kMurakLeft = 857, kMurakRight = 1057;
    static constexpr double kZoneBottom = 10, kZoneTop = 290;
    /// Launch speed limits, world units per second.
    static constexpr double kMinSpeed = 10, kMaxSpeed = 100;
    /// Degrees to radians as the game has always converted them.
    static constexpr double kDegToRad = 0.017453292;
    /// Radians to degrees for the arrow's rotation.
    static constexpr double kRadToDeg = 57.29578;

    /// Whether a virtual point lies strictly inside the side's aiming zone.
    static bool inZone(DuelSide side, double x, double y);
    /// The pull away from the opponent: 210 - x for Tovin, x - 857 for Murak.
    static double horizontalPull(DuelSide side, double x);
    /// The pull downwards: 290 - y.
    static double verticalPull(double y);
    /// The draw frame 0 to 9: the pull with its fraction dropped, divided by 20.
    static int drawFrame(double horizontalPull);
    /// The body frame 0 to 13 (elevation 5 * frame degrees).
    static int bodyFrame(double verticalPull);
    /// The arrow's heading for a body frame: up-right for Tovin, mirrored (negative) for Murak.
    static double heading(DuelSide side, int bodyFrame);
    /// The launch speed from the real-valued pulls and the wind, within [10, 100].
    static double launchSpeed(DuelSide side, double horizontalPull, double verticalPull, int wind);
    /// The turn rate from the release height and the speed; negative, so arrows turn downwards.
    static double turnRate(double releaseY, double speed);
    /// The speed readout: half the horizontal pull, fraction dropped.
    static int speedReadout(double horizontalPull);
    /// The angle readout: the vertical pull / 3.5, fraction dropped.
    static int angleReadout(double verticalPull);
    /// The arrow's first offset from its start point: the table value scaled by 16 / screen width
    /// (x) or 10 / screen height (y), with the screen's size in pixels.
    static double firstOffset(double tableValue, double worldSpan, int screenPixels);
};

}  // namespace tvm
