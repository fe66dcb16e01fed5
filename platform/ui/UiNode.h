#pragma once
// One shown object of an interface as laid out for this frame.

#include <optional>

#include "platform/render/RenderBackend.h"

namespace tvm {

class Canvas;
class GameObject;

struct UiNode {
    GameObject* object = nullptr;
    /// The canvas the object belongs to.
    Canvas* canvas = nullptr;
    /// Index of the parent node, or -1 for a canvas.
    int parent = -1;
    /// One past the index of the node's last descendant.
    int end = 0;
    /// The object's rectangle in screen pixels (zero size when it has no UiRect).
    PixelRect rect;
    /// Where it may be seen and tapped (the enclosing scroll lists), screen pixels; none: anywhere.
    std::optional<PixelRect> clip;
    /// Screen pixels per canvas pixel for the object.
    float pixelsPerUnit = 1;
};

}  // namespace tvm
