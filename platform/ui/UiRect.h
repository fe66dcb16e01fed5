#pragma once
// The rectangle of an interface element: its size in canvas pixels, centred on the object's
// localPosition (canvas pixels from the parent element's centre; the canvas's centre is
// (533.5, 300)). Rotation of interface objects is ignored; their scale multiplies size and offsets.

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/Vec2.h"
#include "platform/ui/UiAnchor.h"

namespace tvm {

class UiRect : public Component {
    TVM_COMPONENT(UiRect)
public:
    UiRect() = default;
    /// A rectangle of the given size (canvas pixels), keeping its distance to the anchor's edge.
    explicit UiRect(Vec2 sizePx, UiAnchor anchorTo = UiAnchor::Center) : size(sizePx), anchor(anchorTo) {}

    /// Width and height in canvas pixels.
    Vec2 size;
    /// When the parent is larger than designed (the canvas on a wider or taller screen), the
    /// element keeps its designed distance to this edge or corner; Center keeps it centred.
    UiAnchor anchor = UiAnchor::Center;
    /// Covers the parent's whole area instead (for the canvas: the whole window, letterbox
    /// included), for backgrounds; size is then the designed size its anchored children refer to.
    bool stretchToWindow = false;

    void describe(nlohmann::json& out) const override;
};

}  // namespace tvm
