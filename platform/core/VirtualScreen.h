#pragma once
// The one rule for every screen shape. Every scene is designed on a virtual screen of 1067 x 600
// pixels (origin bottom left): the interface canvas, the aiming zones and pulls, and the world's
// fixed playfield, which the camera shows as exactly this rectangle. The virtual screen is scaled
// uniformly to the largest size that fits the window and centred in it:
//   - wider than 16:9 (phones at 19.5:9, 21:9): scaled by height; the extra width left and right
//     shows more scenery and holds the corner interface;
//   - narrower than 16:9 (4:3 tablets, 800 x 600): scaled by width; the extra height above and
//     below shows more sky and ground, so the archers at the playfield's edges stay on screen.
// The rule is applied afresh from the screen size every time it is asked, so it follows resizes.
// Pointer pixels become virtual pixels with pointer(); nothing divides by width / 1067.

#include "platform/core/Vec2.h"

namespace tvm {

class Engine;

struct VirtualScreen {
    /// Width and height of the designed screen, virtual pixels.
    static constexpr float kWidth = 1067.f;
    static constexpr float kHeight = 600.f;

    /// Window pixels per virtual pixel, the same across and up.
    float scale = 1;
    /// Window position (pixels) of the virtual screen's bottom-left corner; negative never.
    Vec2 offset;
    /// Window size in pixels.
    Vec2 window{kWidth, kHeight};

    /// The placement in a window of w x h pixels (a degenerate size counts as 1 pixel).
    static VirtualScreen forWindow(int widthPx, int heightPx);
    /// The placement in the engine's screen as it is now.
    static VirtualScreen of(const Engine& engine);
    /// The pointer's current position in virtual pixels: the call every scene reads aiming from.
    static Vec2 pointer(Engine& engine);

    /// A window point (pixels, origin bottom left) in virtual pixels.
    Vec2 toVirtual(Vec2 windowPx) const { return (windowPx - offset) * (1.f / scale); }
    /// A virtual point in window pixels.
    Vec2 toWindow(Vec2 virtualPx) const { return offset + virtualPx * scale; }
    /// The whole window measured in virtual pixels (at least the designed screen).
    Vec2 visibleSize() const { return window * (1.f / scale); }
    /// The centre of the virtual screen, virtual pixels (the window's centre too).
    static constexpr Vec2 center() { return {kWidth / 2, kHeight / 2}; }
};

}  // namespace tvm
