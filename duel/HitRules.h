#pragma once
// What a hit on the opponent's body is worth: life points and score by power-arrow type, the
// bonus for hits in a row, and the opponent's life bar.

#include <array>

namespace tvm {

class HitRules {
public:
    /// Life points of a side; reaching them ends the duel.
    static constexpr int kLifePoints = 10;
    /// The life bar's x scale when full.
    static constexpr double kFullLifeBar = 428;
    /// Bonus for the 2nd, 3rd, ... hit in a row.
    static constexpr std::array<int, 10> kBonusPoint{5, 15, 30, 60, 100, 150, 300, 500, 1000, 5000};

    /// Life points a hit with a power-arrow type (0 to 3) takes: type + 1.
    static int lifePointsTaken(int arrowType);
    /// Score a hit adds: 5 to the power type + 1 (5, 25, 125, 625).
    static int hitValue(int arrowType);
    /// A score after adding to it, held at the largest score when the sum would not fit.
    static int addScore(int score, int add);
    /// The opponent's life bar x scale after `points` taken; never below 0, since the last hit
    /// can take more points than were left.
    static double lifeBarScale(int points);
};

}  // namespace tvm
