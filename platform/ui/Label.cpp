/*
 * Turns a text into lines that fit a pixel rectangle and draws them. Drawing asks for a fit, which
 * wraps the whole text afresh at one line height after another, because a smaller size also
 * changes where lines break. Widths come from the render backend's own measurements. The last
 * result is cached in mutable members, so an unchanged label is not measured again each time it is
 * drawn.
 */
#include "platform/ui/Label.h"

#include <vector>

#include "platform/ui/UiColorJson.h"

namespace tvm {

std::string_view alignmentName(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return "left";
        case TextAlign::Center:
            return "center";
        case TextAlign::Right:
            return "right";
    }
    return "center";
}

namespace {

// Each factor is this much smaller than the last while shrinking a text to fit.
constexpr float kShrinkStep = 0.92f;

// Breaks one paragraph into lines no wider than widthPx where it can, between words; a word
// wider than that gets a line of its own. A last line of one word takes the word before it
// along when both fit, so that no word is left alone under a paragraph.
std::vector<std::vector<std::string_view>> wrapParagraph(RenderBackend& backend, std::string_view paragraph,
                                                         float widthPx, float linePx, bool bold) {
    const auto joined = [](const std::vector<std::string_view>& words) {
        std::string s;
        for (std::string_view w : words) s += (s.empty() ? "" : " ") + std::string(w);
        return s;
    };
    const auto fits = [&](const std::vector<std::string_view>& words) {
        return backend.measureText(joined(words), linePx, bold).x <= widthPx;
    };
    // The words are views into the caller's text, so they must be used while that text lives. An
    // empty paragraph still yields one empty line, which is how blank lines survive.
    std::vector<std::vector<std::string_view>> lines(1);
    std::size_t at = 0;
    while (at <= paragraph.size()) {
        std::size_t space = paragraph.find(' ', at);
        if (space == std::string_view::npos) space = paragraph.size();
        const std::string_view word = paragraph.substr(at, space - at);
        if (!word.empty()) {
            auto candidate = lines.back();
            candidate.push_back(word);
            // An empty line takes its word unmeasured, so a word too wide for the rectangle cannot
            // leave an empty line before it.
            if (lines.back().empty() || fits(candidate)) {
                lines.back() = std::move(candidate);
            } else {
                lines.push_back({word});
            }
        }
        at = space + 1;
    }
    // Lines "aa bb" and "cc" become "aa" and "bb cc" if the latter fits. The line before must hold
    // two words, or giving one up would empty it.
    if (lines.size() >= 2 && lines.back().size() == 1 && lines[lines.size() - 2].size() >= 2) {
        auto& before = lines[lines.size() - 2];
        std::vector<std::string_view> last{before.back(), lines.back().front()};
        if (fits(last)) {
            before.pop_back();
            lines.back() = std::move(last);
        }
    }
    return lines;
}

// The text broken into lines by wrapParagraph; newlines in the text are kept.
std::string wrap(RenderBackend& backend, std::string_view text, float widthPx, float linePx, bool bold) {
    std::string out;
    std::size_t from = 0;
    while (true) {
        const std::size_t end = text.find('\n', from);
        const std::string_view paragraph = text.substr(from, end == std::string_view::npos ? end : end - from);
        const auto lines = wrapParagraph(backend, paragraph, widthPx, linePx, bold);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) out += '\n';
            for (std::size_t j = 0; j < lines[i].size(); ++j) out += (j > 0 ? " " : "") + std::string(lines[i][j]);
        }
        if (end == std::string_view::npos) break;
        out += '\n';
        from = end + 1;
    }
    return out;
}

}  // namespace

Label::Fitted Label::fit(RenderBackend& backend, Vec2 rectPx, float pixelsPerUnit) const {
    const FitKey key{text_, rectPx, fontSize * pixelsPerUnit, bold};
    if (key == fitKey_) return fitted_;
    Fitted f{text_, key.linePx};
    const float smallest = key.linePx * kMinFontFraction;
    // With a line height of 28 the floor is 11.2: sizes run 28, 25.76 and so on to about 12.16,
    // where the next step (11.19) would pass the floor. A text that still does not fit keeps that
    // last size and overflows. Below 1 pixel nothing is wrapped.
    for (float px = key.linePx; px >= 1; px *= kShrinkStep) {
        f = {wrap(backend, text_, rectPx.x, px, bold), px};
        const Vec2 size = backend.measureText(f.lines, px, bold);
        if ((size.x <= rectPx.x && size.y <= rectPx.y) || px * kShrinkStep < smallest) break;
    }
    fitKey_ = key;
    fitted_ = f;
    return f;
}

void Label::draw(const UiDrawContext& ctx, RenderBackend& backend) const {
    const Color c = ctx.tinted(color);
    // Fully transparent text drops its outline too, whatever the outline's own alpha.
    if (text_.empty() || c.a <= 0) return;
    const Fitted f = fit(backend, ctx.rect.size, ctx.pixelsPerUnit);
    // The ring goes first so the letters cover its inner part; its width follows the shrunk line
    // height.
    backend.drawTextRing(f.lines, ctx.rect, f.lineHeightPx, ctx.tinted(outlineColor), outlineWidth * f.lineHeightPx,
                         alignment, bold);
    backend.drawText(f.lines, ctx.rect, f.lineHeightPx, c, alignment, bold);
}

void Label::describe(nlohmann::json& out) const {
    out["text"] = text_;
    out["fontSize"] = fontSize;
    out["color"] = colorJson(color);
    out["alignment"] = std::string(alignmentName(alignment));
    out["bold"] = bold;
    if (outlineColor.a > 0) {
        out["outlineColor"] = colorJson(outlineColor);
        out["outlineWidth"] = outlineWidth;
    }
}

}  // namespace tvm
