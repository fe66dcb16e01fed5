#pragma once
// The computer playing Murak: it lowers its simulated finger from (858, 289) to a target height,
// then draws rightwards to a target x, both at 200 virtual units per second, and releases there.
// The expert aims for the speed of its target row; the beginner stops drawing at random.

#include <array>

namespace tvm {

class Random;

class ComputerArcher {
public:
    /// The simulated finger where each of the computer's turns begins.
    static constexpr double kStartX = 858;
    static constexpr double kStartY = 289;
    /// Virtual units per second the finger moves.
    static constexpr double kFingerSpeed = 200;
    /// Where the drawing may stop.
    static constexpr double kMinTargetX = 859;
    static constexpr double kMaxTargetX = 1055;
    /// The target heights drawn, inclusive.
    static constexpr int kLowestTargetY = 12;
    static constexpr int kHighestTargetY = 179;

    /// The expert's launch speed by target row (targetY / 10 - 1).
    static constexpr std::array<double, 18> autoSpeed{16.8, 16.6, 16.4, 16.2, 16,   15.8, 15.6, 15.4, 15.2,
                                                      15,   15,   14.8, 14.6, 14.8, 14.5, 14.8, 14.5, 15};

    /// What the computer does in a frame.
    enum class Action { Pose, Release, Nothing };

    /// The computer's finger and targets, as the duel's controller keeps them.
    struct State {
        double autoX = kStartX;
        double autoY = kStartY;
        double targetX = kMinTargetX;
        double targetY = kLowestTargetY;
        double tempSpeed = autoSpeed[0];
    };

    /// The speed the expert aims for at a target height.
    static double speedForTargetY(double targetY);
    /// Draws a new target row: targetY uniform in 12..179 and its speed.
    static void drawTargetRow(State& state, Random& random);
    /// The expert's target x: the release point that gives exactly tempSpeed at targetY in this wind.
    static double expertTargetX(double tempSpeed, double targetY, int wind);
    /// One frame of the computer's turn. Pose: the caller poses Murak at (autoX, autoY);
    /// Release: the caller releases there (only when no arrow of Murak's is flying).
    static Action step(State& state, bool isBeginner, int wind, double dtSec, bool arrowInFlight, Random& random);
    /// The computer's power arrow from a random real in [0, 3]: rounded to the nearest integer,
    /// halves to the even one (so 0 and 3 are half as likely as 1 and 2).
    static int powerArrowFromDraw(double draw);
};

}  // namespace tvm
