/*
 * Fits the fixed-size virtual screen into a window by taking the smaller of the two axis ratios
 * and splitting the leftover space evenly, so neither offset is negative beyond rounding.
 */
#include "platform/core/VirtualScreen.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace tvm {

VirtualScreen VirtualScreen::forWindow(int widthPx, int heightPx) {
    VirtualScreen v;
    v.window = {float(std::max(widthPx, 1)), float(std::max(heightPx, 1))};
    // An 800 x 600 window has ratios of about 0.75 and 1, so the scale is 0.75 and the offset
    // about (0, 75).
    v.scale = std::min(v.window.x / kWidth, v.window.y / kHeight);
    v.offset = {(v.window.x - kWidth * v.scale) / 2, (v.window.y - kHeight * v.scale) / 2};
    return v;
}

VirtualScreen VirtualScreen::of(const Engine& engine) { return forWindow(engine.screenWidth(), engine.screenHeight()); }

Vec2 VirtualScreen::pointer(Engine& engine) { return of(engine).toVirtual(engine.input().position()); }

}  // namespace tvm
