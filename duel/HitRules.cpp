/*
 * Turns an arrow type into life points and score, and points taken into a bar scale.
 */
#include "duel/HitRules.h"

#include <algorithm>
#include <cmath>

namespace tvm {

int HitRules::lifePointsTaken(int arrowType) { return std::clamp(arrowType, 0, 3) + 1; }

int HitRules::hitValue(int arrowType) { return int(std::lround(std::pow(5.0, lifePointsTaken(arrowType)))); }

double HitRules::lifeBarScale(int points) {
    // With 4 points taken: 6 / 10 * 428 = 256.8.
    return std::max(0.0, double(kLifePoints - points) / kLifePoints * kFullLifeBar);
}

}  // namespace tvm
