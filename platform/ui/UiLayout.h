#pragma once
// Lays out every shown canvas of a scene for one frame: the shown objects of each canvas in
// drawing order (canvases by sorting order, then parents before children, siblings in order),
// so the last node containing a point is the topmost one there.

#include <vector>

#include "platform/ui/CanvasLayout.h"
#include "platform/ui/UiNode.h"

namespace tvm {

class Scene;

class UiLayout {
public:
    /// Lays out the scene's shown canvases for a window; scroll lists place their items on the way.
    static UiLayout build(Scene& scene, const CanvasLayout& canvas);

    /// The nodes in drawing order.
    const std::vector<UiNode>& nodes() const { return nodes_; }
    /// The canvas placement used.
    const CanvasLayout& canvas() const { return canvas_; }
    /// The node of an object, or -1 when it is not shown on a canvas.
    int indexOf(const GameObject* object) const;

private:
    struct Frame {
        Vec2 center;  // canvas pixels
        Vec2 scale;   // product of element scales below the canvas
        Vec2 growth;  // half of how much larger than designed the element is, canvas pixels
        Vec2 area;    // the element's size as laid out, canvas pixels
    };
    void visit(GameObject& object, Canvas& canvas, int parent, const Frame& parentFrame,
               const std::optional<PixelRect>& clip);

    CanvasLayout canvas_;
    std::vector<UiNode> nodes_;
};

}  // namespace tvm
