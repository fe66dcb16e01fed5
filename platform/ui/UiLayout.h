#pragma once
// Lays out every shown canvas of a scene: the shown objects of each canvas in drawing order
// (canvases by sorting order, then parents before children, siblings in order), so the last
// node containing a point is the topmost one there.
//
// A layout remembers what it was made from (the window, the scene's interface version, and each
// node's position, scale, rectangle and list settings), so that current() can tell cheaply
// whether it still holds, and the interface lays out again only when something changed.

#include <vector>

#include "platform/core/Vec3.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiNode.h"

namespace tvm {

class Scene;
class UiElement;
class UiRect;

class UiLayout {
public:
    /// Lays out the scene's shown canvases for a window; scroll lists place their items on the way.
    static UiLayout build(Scene& scene, const CanvasLayout& canvas);
    /// Whether laying out the scene for the window again would give this same layout.
    bool current(const Scene& scene, const CanvasLayout& canvas) const;

    /// The nodes in drawing order.
    const std::vector<UiNode>& nodes() const { return nodes_; }
    /// The interface elements of every node, node by node (see UiNode::elementsBegin).
    const std::vector<UiElement*>& elements() const { return elements_; }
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
    // What a node was laid out from, beyond the scene's hierarchy.
    struct Inputs {
        Vec3 localPosition;
        Vec3 localScale;
        const UiRect* rect = nullptr;
        Vec2 size;
        UiAnchor anchor = UiAnchor::Center;
        bool stretch = false;
        int sortingOrder = 0;  // canvases
        float scroll = 0;      // scroll lists
        float spacing = 0;
        float padding = 0;
        bool listEnabled = false;
    };
    void visit(GameObject& object, Canvas& canvas, int parent, const Frame& parentFrame,
               const std::optional<PixelRect>& clip);
    void collectParts(UiNode& node);
    static Inputs inputsOf(const UiNode& node);

    CanvasLayout canvas_;
    std::vector<UiNode> nodes_;
    std::vector<UiElement*> elements_;
    std::vector<Inputs> inputs_;  // one per node
    long sceneSerial_ = 0;
    long interfaceVersion_ = -1;
};

}  // namespace tvm
