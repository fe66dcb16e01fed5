#pragma once
// The game's random numbers, from one seedable generator so that scripted runs repeat exactly.

#include <cstdint>
#include <random>

namespace tvm {

class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : gen_(seed), seed_(seed) {}
    /// Restarts the sequence from a seed.
    void seed(std::uint32_t s) {
        gen_.seed(s);
        seed_ = s;
        draws_ = 0;
    }
    /// The seed the sequence last started from.
    std::uint32_t lastSeed() const { return seed_; }
    /// How many numbers have been drawn since that seed: with it, the exact place in the sequence.
    std::uint64_t draws() const { return draws_; }
    /// Puts the sequence where it was after `draws` numbers from `seed` (replays).
    void restore(std::uint32_t s, std::uint64_t draws) {
        seed(s);
        gen_.discard(draws);
        draws_ = draws;
    }
    /// An integer in [a, b); a when b <= a.
    int range(int a, int b);
    /// A real in [a, b], both ends included.
    float range(float a, float b);

private:
    std::uint32_t next() {
        ++draws_;
        return std::uint32_t(gen_());
    }

    std::mt19937 gen_;
    std::uint32_t seed_;
    std::uint64_t draws_ = 0;
};

}  // namespace tvm
