#pragma once
// How the 1067 x 600 canvas sits in a window: scaled uniformly to fit, centred.

#include "platform/core/Vec2.h"

namespace tvm {

struct CanvasLayout {
    /// Width and height of the designed canvas, canvas pixels.
    static constexpr float kWidth = 1067.f;
    static constexpr float kHeight = 600.f;

    /// Screen pixels per canvas pixel.
    float scale = 1;
    /// Screen position (pixels) of the canvas's bottom-left corner.
    Vec2 offset;
    /// Window size in screen pixels.
    Vec2 window{kWidth, kHeight};

    friend bool operator==(const CanvasLayout&, const CanvasLayout&) = default;

    /// The layout for a window of w x h pixels (a degenerate size counts as 1 pixel).
    static CanvasLayout forWindow(int widthPx, int heightPx);
    /// A canvas point in screen pixels.
    Vec2 toScreen(Vec2 canvasPoint) const { return offset + canvasPoint * scale; }
    /// A screen point in canvas pixels.
    Vec2 toCanvas(Vec2 screenPoint) const { return (screenPoint - offset) * (1.f / scale); }
    /// The whole window measured in canvas pixels (at least the designed canvas).
    Vec2 visibleSize() const { return window * (1.f / scale); }
    /// The centre of the canvas in canvas pixels.
    static constexpr Vec2 center() { return {kWidth / 2, kHeight / 2}; }
};

}  // namespace tvm
