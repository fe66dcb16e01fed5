#pragma once
// How the 1067 x 600 canvas sits in a window: it is the virtual screen (platform/core/VirtualScreen.h),
// scaled uniformly to fit and centred, so the interface lies exactly where the world's playfield is.

#include "platform/core/Vec2.h"
#include "platform/core/VirtualScreen.h"

namespace tvm {

struct CanvasLayout {
    /// Width and height of the designed canvas, canvas pixels.
    static constexpr float kWidth = VirtualScreen::kWidth;
    static constexpr float kHeight = VirtualScreen::kHeight;

    /// Screen pixels per canvas pixel.
    float scale = 1;
    /// Screen position (pixels) of the canvas's bottom-left corner.
    Vec2 offset;
    /// Window size in screen pixels.
    Vec2 window{kWidth, kHeight};

    friend bool operator==(const CanvasLayout&, const CanvasLayout&) = default;

    /// The layout for a window of w x h pixels, by the virtual screen's rule.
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
