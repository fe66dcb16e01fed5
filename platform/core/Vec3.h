#pragma once

#include "platform/core/Vec2.h"

namespace tvm {

/// A 3D vector; the game is flat, z only orders drawing and is carried for completeness.
struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    /// The x and y parts.
    Vec2 xy() const { return {x, y}; }
};

}  // namespace tvm
