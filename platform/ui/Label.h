#pragma once
// Text drawn in its rectangle: wrapped between words at the rectangle's width, centred vertically,
// and shrunk to fit. The one rule for text that fits: a label is drawn at its font size when its
// whole text fits the rectangle so, and otherwise at the largest smaller size (down to
// kMinFontFraction of it) at which it does; builders give sizes, never hand-tuned exceptions.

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

    /// Line height in canvas pixels, the most the text is drawn at.
    float fontSize = 28;
    /// The smallest fraction of fontSize a text is shrunk to.
    static constexpr float kMinFontFraction = 0.4f;
    /// Text colour; its alpha is the opacity.
    Color color;
    /// Horizontal alignment in the rectangle.
    TextAlign alignment = TextAlign::Center;
    /// Bold face.
    bool bold = false;
    /// An outline behind the letters, so that they read on any background: its colour (alpha 0,
    /// the default: none) and its width as a fraction of the line height drawn.
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;

    /// The text as drawn in a rectangle: its lines joined by newlines, and their line height.
    struct Fitted {
        std::string lines;
        float lineHeightPx = 0;
    };
    /// Wraps and shrinks the text for a rectangle of rectPx pixels at pixelsPerUnit screen pixels
    /// per canvas pixel, measuring with the backend's fonts.
    Fitted fit(RenderBackend& backend, Vec2 rectPx, float pixelsPerUnit) const;

    void draw(const UiDrawContext& ctx, RenderBackend& backend) const override;
    void describe(nlohmann::json& out) const override;

private:
    std::string text_;
    // The last fit, kept while the text, the rectangle and the sizes stay the same.
    struct FitKey {
        std::string text;
        Vec2 rectPx;
        float linePx = 0;
        bool bold = false;
        friend bool operator==(const FitKey&, const FitKey&) = default;
    };
    mutable FitKey fitKey_;
    mutable Fitted fitted_;
};

/// The alignment's name as snapshots show it.
std::string_view alignmentName(TextAlign align);

}  // namespace tvm
