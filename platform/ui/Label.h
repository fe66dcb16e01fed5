#pragma once
// Text drawn in its rectangle: wrapped at the rectangle's width, centred vertically.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/ui/UiElement.h"

namespace tvm {

class Label : public UiElement {
    TVM_COMPONENT(Label)
public:
    Label() = default;
    /// A label showing the text.
    explicit Label(std::string text) : text_(std::move(text)) {}

    /// The text shown (UTF-8).
    const std::string& text() const { return text_; }
    /// Replaces the text.
    void setText(std::string_view text) { text_ = std::string(text); }

    /// Line height in canvas pixels.
    float fontSize = 28;
    /// Text colour; its alpha is the opacity.
    Color color;
    /// Horizontal alignment in the rectangle.
    TextAlign alignment = TextAlign::Center;
    /// Bold face.
    bool bold = false;

    void draw(const UiDrawContext& ctx, RenderBackend& backend) const override;
    void describe(nlohmann::json& out) const override;

private:
    std::string text_;
};

/// The alignment's name as snapshots show it.
std::string_view alignmentName(TextAlign align);

}  // namespace tvm
