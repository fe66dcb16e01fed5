#pragma once
// Which edge or corner of its parent an interface element keeps its distance to when the parent
// is larger than designed (the canvas on a screen wider or taller than 16:9).

#include <string_view>

namespace tvm {

enum class UiAnchor { Center, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

/// The anchor's name as snapshots show it ("topRight").
constexpr std::string_view anchorName(UiAnchor a) {
    switch (a) {
        case UiAnchor::Center: return "center";
        case UiAnchor::Left: return "left";
        case UiAnchor::Right: return "right";
        case UiAnchor::Top: return "top";
        case UiAnchor::Bottom: return "bottom";
        case UiAnchor::TopLeft: return "topLeft";
        case UiAnchor::TopRight: return "topRight";
        case UiAnchor::BottomLeft: return "bottomLeft";
        case UiAnchor::BottomRight: return "bottomRight";
    }
    return "center";
}

}  // namespace tvm
