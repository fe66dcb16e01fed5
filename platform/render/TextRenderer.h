#pragma once
// World-space text, such as a score popping up where an arrow hit: centred on its object's world
// position, its height in world units (scaled by the object's vertical scale). Not rotated.
// An optional outline (a ring of the text in another colour behind it) keeps it readable on any
// background; it fades with the text's own opacity.

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vec2.h"

namespace tvm {

class TextRenderer : public Component {
    TVM_COMPONENT(TextRenderer)
public:
    TextRenderer() = default;
    /// Text of the given height in world units.
    explicit TextRenderer(std::string text, float height = 0.5f) : text_(std::move(text)), height_(height) {}

    /// The UTF-8 text; empty draws nothing.
    const std::string& text() const { return text_; }
    /// Replaces the text.
    void setText(std::string text) { text_ = std::move(text); }

    /// The font size in world units.
    float height() const { return height_; }
    /// Sets the font size in world units.
    void setHeight(float height) { height_ = height; }

    /// The colour; its alpha is the opacity.
    Color color() const { return color_; }
    /// Sets the colour and opacity.
    void setColor(Color color) { color_ = color; }

    /// Shares the draw order of sprites: higher is drawn later; equal orders in creation order.
    int sortingOrder() const { return sortingOrder_; }
    /// Sets the draw order.
    void setSortingOrder(int order) { sortingOrder_ = order; }

    /// Whether the bold face is used.
    bool bold() const { return bold_; }
    /// Chooses the bold face.
    void setBold(bool bold) { bold_ = bold; }

    /// Where the text is drawn from its object's position, world units (not scaled).
    Vec2 offset() const { return offset_; }
    /// Draws the text away from its object's position, such as beside what it is about.
    void setOffset(Vec2 offset) { offset_ = offset; }

    /// The outline's colour (alpha 0: no outline) and width as a fraction of the text's height.
    Color outlineColor() const { return outlineColor_; }
    float outlineWidth() const { return outlineWidth_; }
    /// Draws an outline of that colour and width (a fraction of the height) behind the text.
    void setOutline(Color color, float width) {
        outlineColor_ = color;
        outlineWidth_ = width;
    }

private:
    std::string text_;
    float height_ = 0.5f;
    Color color_;
    int sortingOrder_ = 0;
    bool bold_ = false;
    Color outlineColor_{0, 0, 0, 0};
    float outlineWidth_ = 0;
    Vec2 offset_;
};

}  // namespace tvm
