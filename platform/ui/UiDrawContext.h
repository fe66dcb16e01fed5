#pragma once
// Where and how an interface element draws this frame, worked out by the interface system.

#include "platform/core/Color.h"
#include "platform/render/RenderBackend.h"

namespace tvm {

struct UiDrawContext {
    /// The element's rectangle in screen pixels.
    PixelRect rect;
    /// Screen pixels per canvas pixel for this element (canvas scale times element scale).
    float pixelsPerUnit = 1;
    /// Multiplied into every colour the element draws (pressed and disabled buttons tint their content).
    Color tint;
    /// The window's size in screen pixels, for backdrops that cover it.
    Vec2 windowPx;
    /// Engine time in seconds, for blinking carets.
    double timeSec = 0;

    /// A colour with the context's tint applied.
    Color tinted(Color c) const { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }
};

}  // namespace tvm
