/*
 * Works out a hit's life loss, score and life bar length.
 */
#include "duel/HitRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tvm {

int HitRules::lifePointsTaken(int arrowType) { return std::clamp(arrowType, 0, 3) + 1; }

// Types 0 to 3 give 5, 25, 125 and 625.
int HitRules::hitValue(int arrowType) { return int(std::lround(std::pow(5.0, lifePointsTaken(arrowType)))); }

int HitRules::addScore(int score, int add) {
    int sum = 0;
    if (!__builtin_add_overflow(score, add, &sum)) return sum;
    // A sum can overflow only towards add's own sign.
    return add > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

double HitRules::lifeBarScale(int points) {
    // Points beyond kLifePoints give 0, not a negative length.
    return std::max(0.0, double(kLifePoints - points) / kLifePoints * kFullLifeBar);
}

}  // namespace tvm
