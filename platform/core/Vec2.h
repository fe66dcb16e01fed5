#pragma once

#include <cmath>

namespace tvm {

/// A 2D vector of reals (world units or pixels, as the caller says).
struct Vec2 {
    float x = 0;
    float y = 0;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
    /// Length of the vector.
    float length() const { return std::sqrt(x * x + y * y); }
};

}  // namespace tvm
