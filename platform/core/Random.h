#pragma once
// The game's random numbers, from one seedable generator so that scripted runs repeat exactly.

#include <cstdint>
#include <random>

namespace tvm {

class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : gen_(seed) {}
    /// Restarts the sequence from a seed.
    void seed(std::uint32_t s) { gen_.seed(s); }
    /// An integer in [a, b); a when b <= a.
    int range(int a, int b);
    /// A real in [a, b], both ends included.
    float range(float a, float b);

private:
    std::mt19937 gen_;
};

}  // namespace tvm
