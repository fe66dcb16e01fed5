#include "platform/core/Random.h"

namespace tvm {

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Written out rather than std::uniform_int_distribution so that every standard library gives the same numbers.
    const std::uint64_t span = std::uint64_t(std::int64_t(b) - std::int64_t(a));
    const std::uint64_t high = next();  // two statements: the order of the draws is fixed
    const std::uint64_t low = next();
    const std::uint64_t wide = (high << 32) | low;
    return int(std::int64_t(a) + std::int64_t(wide % span));
}

float Random::range(float a, float b) {
    const double u = double(next()) / double(std::mt19937::max());
    return float(double(a) + (double(b) - double(a)) * u);
}

}  // namespace tvm
