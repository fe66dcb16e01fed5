#pragma once
// Draws a backdrop picture so that it covers a whole view whatever the view's shape: the picture
// at its place, mirrored copies of it side by side to the left and right (the landscape goes on),
// and its top and bottom rows stretched above and below (the sky and the ground go on). Scenes
// mark their landscapes so, and every screen shape then shows scenery where the designed picture
// ends.

#include <string_view>

#include "platform/core/Color.h"
#include "platform/render/RenderBackend.h"

namespace tvm {

class Backdrop {
public:
    /// How much of the picture's height, at its top and bottom, is stretched beyond it.
    static constexpr float kEdgeRows = 0.001f;
    /// Most copies side by side, however narrow the picture is in the view.
    static constexpr int kMaxCopies = 15;

    /// Draws the picture over rect (upright) and around it until the view of viewSize pixels,
    /// from (0, 0), is covered.
    static void draw(RenderBackend& out, std::string_view image, PixelRect rect, Color tint, Vec2 viewSize,
                     bool flipX = false);
};

}  // namespace tvm
