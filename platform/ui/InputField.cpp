#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/ui/Label.h"
#include "platform/ui/UiColorJson.h"

namespace tvm {
namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when the bytes there are not one.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return std::uint8_t(s[k]); };
    const std::uint8_t b0 = byte(i);
    std::size_t n = 0;
    std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 < 0x80) return 1;
    if (b0 >= 0xC2 && b0 <= 0xDF) n = 2;
    else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        if (b0 == 0xE0) lo = 0xA0;  // overlong
        if (b0 == 0xED) hi = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        if (b0 == 0xF0) lo = 0x90;  // overlong
        if (b0 == 0xF4) hi = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

// Appends the printable characters of `add` to `text` while it holds fewer than `limit` code
// points (0: no limit). Broken sequences and control characters are dropped: the field holds
// one line of valid UTF-8 whatever the platform delivers.
void appendLimited(std::string& text, std::string_view add, int limit) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((std::uint8_t(text[i]) & 0xC0) != 0x80) ++count;
    for (std::size_t i = 0; i < add.size();) {
        const std::size_t n = sequenceLength(add, i);
        if (n == 0) {
            ++i;
            continue;
        }
        const auto b0 = std::uint8_t(add[i]);
        const bool control = n == 1 && (b0 < 0x20 || b0 == 0x7F);
        if (!control) {
            if (limit > 0 && count >= std::size_t(limit)) return;
            text.append(add.substr(i, n));
            ++count;
        }
        i += n;
    }
}

// Removes the last code point (not just its last byte).
void eraseLast(std::string& text) {
    if (text.empty()) return;
    std::size_t i = text.size() - 1;
    while (i > 0 && (std::uint8_t(text[i]) & 0xC0) == 0x80) --i;
    text.erase(i);
}

}  // namespace

std::string_view InputField::visibleTail(RenderBackend& backend, std::string_view text, float widthPx, float linePx) {
    std::size_t from = 0;
    while (from < text.size() && backend.measureText(text.substr(from), linePx, false).x > widthPx) {
        ++from;  // to the start of the next code point
        while (from < text.size() && (std::uint8_t(text[from]) & 0xC0) == 0x80) ++from;
    }
    return text.substr(from);
}

void InputField::setText(std::string_view utf8) {
    text_.clear();
    appendLimited(text_, utf8, characterLimit);
}

void InputField::onTextEvent(const TextEvent& event) {
    if (!interactable) return;
    switch (event.kind) {
        case TextEvent::Kind::Text: appendLimited(text_, event.text, characterLimit); break;
        case TextEvent::Kind::Backspace: eraseLast(text_); break;
        case TextEvent::Kind::Enter: break;
    }
}

void InputField::endEdit() const {
    if (onEndEdit.bound()) onEndEdit.invoke(gameObject());
}

void InputField::draw(const UiDrawContext& ctx, RenderBackend& backend) const {
    const float pad = kPaddingPx * ctx.pixelsPerUnit;
    PixelRect box = ctx.rect;
    box.size.x = std::max(0.f, box.size.x - 2 * pad);
    const float linePx = fontSize * ctx.pixelsPerUnit;
    const bool empty = text_.empty();
    // One line: a text wider than the field shows its end, where the typing is, from the left.
    const std::string_view shown = visibleTail(backend, text_, box.size.x, linePx);
    const TextAlign align = shown.size() < text_.size() ? TextAlign::Left : alignment;
    if (!empty)
        backend.drawText(shown, box, linePx, ctx.tinted(textColor), align, false);
    else if (!placeholder.empty())
        backend.drawText(placeholder, box, linePx, ctx.tinted(placeholderColor), alignment, false);

    // The caret blinks once a second while the field has the keyboard.
    if (!focused_ || std::fmod(ctx.timeSec, 1.0) >= 0.5) return;
    const float width = empty ? 0.f : std::min(backend.measureText(shown, linePx, false).x, box.size.x);
    const float left = box.center.x - box.size.x / 2;
    float x = left + width;
    if (align == TextAlign::Center) x = box.center.x + width / 2;
    if (align == TextAlign::Right) x = left + box.size.x;
    backend.drawRect({{x + ctx.pixelsPerUnit, box.center.y}, {2 * ctx.pixelsPerUnit, linePx}}, 0,
                     ctx.tinted(textColor));
}

void InputField::describe(nlohmann::json& out) const {
    out["text"] = text_;
    out["placeholder"] = placeholder;
    out["characterLimit"] = characterLimit;
    out["interactable"] = interactable;
    out["focused"] = focused_;
    out["alignment"] = std::string(alignmentName(alignment));
    out["onEndEdit"] = onEndEdit.describe();
}

}  // namespace tvm
