#pragma once
// One shown object of an interface as laid out for this frame.

#include <optional>

#include "platform/render/RenderBackend.h"

namespace tvm {

class Button;
class Canvas;
class GameObject;
class InputField;
class ScrollList;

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
    /// The object's interface elements: UiLayout::elements() from elementsBegin to elementsEnd,
    /// in the order they were added (enabled or not).
    int elementsBegin = 0;
    int elementsEnd = 0;
    /// The object's first Button, InputField and ScrollList (enabled or not), or null.
    Button* button = nullptr;
    InputField* field = nullptr;
    ScrollList* list = nullptr;
};

}  // namespace tvm
