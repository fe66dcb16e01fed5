/*
 * Draws a wind and converts it to the scales that display it; the bar's scale alone is enough to
 * recover the number.
 */
#include "duel/WindRules.h"

#include <cmath>

#include "platform/core/Random.h"

namespace tvm {

int WindRules::draw(bool windOn, Random& random) { return windOn ? random.range(0, 16) - 8 : 0; }

Vec3 WindRules::barScale(int wind) {
    if (wind == 0) return {0, 0, 0};
    const float sign = wind > 0 ? 1.f : -1.f;
    return {float(3.5 * wind + 24 * sign), 50, 1};
}

Vec3 WindRules::markScale(int wind) {
    if (wind == 0) return {0, 0, 0};
    return {wind > 0 ? 1.f : -1.f, 1, 1};
}

int WindRules::windOfBar(Vec3 barScale) {
    if (barScale.x == 0 || barScale.y == 0) return 0;
    const double length = std::abs(double(barScale.x)) - 24;
    // Undoes barScale: wind -3 gives x = -34.5, so length is 10.5, strength is 3 and the sign
    // restores -3. Rounding absorbs float error.
    const int strength = int(std::lround(length / 3.5));
    return barScale.x > 0 ? strength : -strength;
}

}  // namespace tvm
