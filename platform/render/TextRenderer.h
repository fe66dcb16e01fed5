#pragma once
// World-space text, such as a score popping up where an arrow hit: centred on its object's world
// position, its height in world units (scaled by the object's vertical scale). Not rotated.

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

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

private:
    std::string text_;
    float height_ = 0.5f;
    Color color_;
    int sortingOrder_ = 0;
    bool bold_ = false;
};

}  // namespace tvm
