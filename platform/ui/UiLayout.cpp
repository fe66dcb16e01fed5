/*
 * Turns the canvas hierarchy into a flat, depth-first list of nodes with screen rectangles.
 * build() sorts the canvases and starts visit() on their children; visit() passes a Frame and a
 * clip down and appends one node and one Inputs record per object, so both vectors share their
 * indices. current() later compares those records with the live scene. Nodes hold plain pointers
 * into the scene, so a layout is usable only while current() holds.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/UiRect.h"

namespace tvm {
namespace {

// Growth is half the extra size, which is how far each edge moved from the centre. If a parent
// designed 200 wide becomes 300, growth is 50: a right-anchored child at 90 moves to 140, still 10
// from the edge, now at 150.
Vec2 anchorShift(UiAnchor anchor, Vec2 growth) {
    switch (anchor) {
        case UiAnchor::Center: return {0, 0};
        case UiAnchor::Left: return {-growth.x, 0};
        case UiAnchor::Right: return {growth.x, 0};
        case UiAnchor::Top: return {0, growth.y};
        case UiAnchor::Bottom: return {0, -growth.y};
        case UiAnchor::TopLeft: return {-growth.x, growth.y};
        case UiAnchor::TopRight: return {growth.x, growth.y};
        case UiAnchor::BottomLeft: return {-growth.x, -growth.y};
        case UiAnchor::BottomRight: return {growth.x, -growth.y};
    }
    return {0, 0};
}

// Disjoint rectangles give a zero size instead of a negative one: spans 0 to 10 and 20 to 30 have
// left 20 and right 10, so the width is clamped to 0.
PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const float left = std::max(a.center.x - a.size.x / 2, b.center.x - b.size.x / 2);
    const float right = std::min(a.center.x + a.size.x / 2, b.center.x + b.size.x / 2);
    const float bottom = std::max(a.center.y - a.size.y / 2, b.center.y - b.size.y / 2);
    const float top = std::min(a.center.y + a.size.y / 2, b.center.y + b.size.y / 2);
    const float w = std::max(0.f, right - left), h = std::max(0.f, top - bottom);
    return {{left + w / 2, bottom + h / 2}, {w, h}};
}

}  // namespace

UiLayout UiLayout::build(Scene& scene, const CanvasLayout& canvas) {
    UiLayout out;
    out.canvas_ = canvas;
    out.sceneSerial_ = scene.serial();
    out.interfaceVersion_ = scene.interfaceVersion();
    std::vector<Canvas*> canvases;
    for (Canvas* c : scene.componentsOf<Canvas>())
        if (c->enabled() && c->gameObject().activeInHierarchy() && !c->gameObject().removalPending())
            canvases.push_back(c);
    // A stable sort keeps canvases of equal order in the sequence the scene lists them, so their
    // overlap does not change between layouts.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    const Vec2 visible = canvas.visibleSize();
    const Vec2 design{CanvasLayout::kWidth, CanvasLayout::kHeight};
    for (Canvas* c : canvases) {
        UiNode root;
        root.object = &c->gameObject();
        root.canvas = c;
        root.rect = {canvas.toScreen(CanvasLayout::center()), design * canvas.scale};
        root.pixelsPerUnit = canvas.scale;
        out.collectParts(root);
        out.nodes_.push_back(root);
        out.inputs_.push_back(inputsOf(root));
        const int index = int(out.nodes_.size()) - 1;
        // The node's rectangle has the design size, but the frame's area is everything visible.
        // Anchored children follow the window's edges through the growth, and stretched ones fill
        // the area.
        const Frame frame{CanvasLayout::center(), {1, 1}, (visible - design) * 0.5f, visible};
        // Looping over a copy keeps the iteration valid should the child list change during the
        // visit.
        for (Transform* child : std::vector<Transform*>(root.object->transform().children()))
            out.visit(child->gameObject(), *c, index, frame, std::nullopt);
        // The end is known only after the subtree has been appended. The node is looked up by
        // index because growing the vector may have moved it.
        out.nodes_[std::size_t(index)].end = int(out.nodes_.size());
    }
    return out;
}

void UiLayout::visit(GameObject& object, Canvas& canvas, int parent, const Frame& parentFrame,
                     const std::optional<PixelRect>& clip) {
    // A hidden object hides its subtree; a nested canvas is a root of its own.
    if (!object.activeSelf() || object.removalPending() || object.getComponent<Canvas>()) return;

    const UiRect* rect = object.getComponent<UiRect>();
    const Transform& t = object.transform();
    const Vec2 localScale = t.localScale().xy();
    Frame frame;
    // Scales multiply down the hierarchy: 0.5 inside 0.5 lays out at 0.25 of the designed size.
    frame.scale = {parentFrame.scale.x * localScale.x, parentFrame.scale.y * localScale.y};
    Vec2 size;
    if (rect && rect->stretchToWindow) {
        // Covers the parent's whole area; centred on it, since the canvas grows evenly.
        frame.center = parentFrame.center;
        // A stretched element ignores its own position, and its scale does not alter the area it
        // covers. The scale still applies to its children and to the designed size from which
        // their growth is measured.
        size = parentFrame.area;
        const Vec2 designed{rect->size.x * frame.scale.x, rect->size.y * frame.scale.y};
        frame.growth = (size - designed) * 0.5f;
    } else {
        const Vec2 local = t.localPosition().xy();
        const Vec2 offset{local.x * parentFrame.scale.x, local.y * parentFrame.scale.y};
        // The offset uses the parent's scale, not the object's own, so scaling an element leaves
        // its centre in place. Below the canvas only stretched elements pass on growth, so anchors
        // have no effect inside ordinary ones.
        frame.center = parentFrame.center + offset + anchorShift(rect ? rect->anchor : UiAnchor::Center, parentFrame.growth);
        if (rect) size = {rect->size.x * frame.scale.x, rect->size.y * frame.scale.y};
    }
    frame.area = size;

    UiNode node;
    node.object = &object;
    node.canvas = &canvas;
    node.parent = parent;
    node.rect = {canvas_.toScreen(frame.center), size * canvas_.scale};
    node.clip = clip;
    // With uneven scaling the vertical factor decides this single value.
    node.pixelsPerUnit = canvas_.scale * frame.scale.y;
    collectParts(node);
    // A disabled list neither arranges nor clips its children; they are laid out where their
    // transforms put them.
    ScrollList* list = node.list && node.list->enabled() ? node.list : nullptr;
    // The list places its items before they are read below and remembered.
    if (list) list->layoutChildren();
    nodes_.push_back(node);
    // Taken after layoutChildren(), which may clamp the scroll offset. Recording the offset
    // earlier would make current() report a change that the layout itself had made.
    inputs_.push_back(inputsOf(node));
    const int index = int(nodes_.size()) - 1;

    std::optional<PixelRect> childClip = clip;
    // Nested lists narrow the clip step by step. The list's own node keeps the outer clip.
    if (list) childClip = childClip ? intersect(*childClip, node.rect) : node.rect;
    for (Transform* child : std::vector<Transform*>(t.children()))
        visit(child->gameObject(), canvas, index, frame, childClip);
    nodes_[std::size_t(index)].end = int(nodes_.size());
}

// Must run before the children are visited: they append to the same element vector, and the node's
// range has to stay contiguous.
void UiLayout::collectParts(UiNode& node) {
    node.elementsBegin = int(elements_.size());
    for (auto& c : node.object->components()) {
        Component* raw = c.get();
        if (auto* e = dynamic_cast<UiElement*>(raw)) elements_.push_back(e);
        if (!node.button) node.button = dynamic_cast<Button*>(raw);
        if (!node.field) node.field = dynamic_cast<InputField*>(raw);
        if (!node.list) node.list = dynamic_cast<ScrollList*>(raw);
    }
    node.elementsEnd = int(elements_.size());
}

UiLayout::Inputs UiLayout::inputsOf(const UiNode& node) {
    Inputs in;
    const Transform& t = node.object->transform();
    in.localPosition = t.localPosition();
    in.localScale = t.localScale();
    in.rect = node.object->getComponent<UiRect>();
    if (in.rect) {
        in.size = in.rect->size;
        in.anchor = in.rect->anchor;
        in.stretch = in.rect->stretchToWindow;
    }
    // Only root nodes record the sorting order, since it belongs to the canvas and not to its
    // descendants.
    if (node.parent < 0) in.sortingOrder = node.canvas->sortingOrder;
    if (node.list) {
        in.listEnabled = node.list->enabled();
        in.scroll = node.list->scroll();
        in.spacing = node.list->spacing;
        in.padding = node.list->padding;
    }
    return in;
}

bool UiLayout::current(const Scene& scene, const CanvasLayout& canvas) const {
    // These cheap comparisons come first, so node pointers are followed only for the scene and
    // interface version they were taken from.
    if (scene.serial() != sceneSerial_ || scene.interfaceVersion() != interfaceVersion_ || !(canvas == canvas_)) return false;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const UiNode& n = nodes_[i];
        const Inputs& was = inputs_[i];
        if (n.parent < 0) {
            // A canvas's own transform is not used.
            if (n.canvas->sortingOrder != was.sortingOrder) return false;
            continue;
        }
        const Transform& t = n.object->transform();
        if (!(t.localPosition() == was.localPosition) || !(t.localScale() == was.localScale)) return false;
        if (const UiRect* r = was.rect;
            r && (!(r->size == was.size) || r->anchor != was.anchor || r->stretchToWindow != was.stretch))
            return false;
        // The scroll offset is part of the comparison because it moves the items: a single
        // setScroll() that changes it is enough to cause a new layout.
        if (const ScrollList* l = n.list; l && (l->enabled() != was.listEnabled || l->scroll() != was.scroll ||
                                                l->spacing != was.spacing || l->padding != was.padding))
            return false;
    }
    return true;
}

int UiLayout::indexOf(const GameObject* object) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].object == object) return int(i);
    return -1;
}

}  // namespace tvm
