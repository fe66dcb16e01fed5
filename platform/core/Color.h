#pragma once

namespace tvm {

/// A colour with components from 0 to 1; a is the opacity.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    friend bool operator==(Color, Color) = default;
    /// The same colour with another opacity.
    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    /// From 0..255 components.
    static constexpr Color rgb255(int r8, int g8, int b8, int a8 = 255) {
        return {float(r8) / 255.f, float(g8) / 255.f, float(b8) / 255.f, float(a8) / 255.f};
    }
};

}  // namespace tvm
