#pragma once
// Checks an interface as it is laid out now, for any scene's tests: every shown label's text, as
// the label draws it (measured with the given backend's fonts, so use a real one), lies inside the
// label's rectangle and inside the picture frame it is drawn on; every shown button lies inside
// the frame of the panel it is drawn on. A scene's test opens each of its menus in turn, at each window
// size, and expects no problems:
//
//     SdlRenderBackend fonts = ...offscreen(w, h, SdlRenderBackend::defaultAssetDir());
//     EXPECT_EQ(InterfaceFit::problems(ui, *fonts), std::vector<std::string>{});

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/RenderBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiSystem.h"

namespace tvm::InterfaceFit {

/// A framed picture: the part inside its border, as fractions of the picture's width and height
/// cut off at each side, where text and buttons belong.
struct Frame {
    std::string image;
    Vec2 inset;
};

/// The game's framed pictures, read off their art: the panels' dashed inner borders, and the wide
/// buttons' rivets and rim.
inline std::vector<Frame> gameFrames() {
    const Vec2 button{28.f / 300, 8.f / 72};
    return {{"panel_small", {38.f / 460, 38.f / 260}},
            {"panel_frame", {44.f / 620, 44.f / 440}},
            {"button_wide", button},
            {"button_wide_blue", button},
            {"button_wide_red", button}};
}

namespace detail {

inline float left(const PixelRect& r) { return r.center.x - r.size.x / 2; }
inline float right(const PixelRect& r) { return r.center.x + r.size.x / 2; }
inline float bottom(const PixelRect& r) { return r.center.y - r.size.y / 2; }
inline float top(const PixelRect& r) { return r.center.y + r.size.y / 2; }

// Whether a lies inside b, give or take a pixel for rounding.
inline bool inside(const PixelRect& a, const PixelRect& b) {
    constexpr float kSlackPx = 1;
    return left(a) >= left(b) - kSlackPx && right(a) <= right(b) + kSlackPx && bottom(a) >= bottom(b) - kSlackPx &&
           top(a) <= top(b) + kSlackPx;
}

inline std::string describe(const PixelRect& r) {
    auto n = [](float v) { return std::to_string(int(std::lround(v))); };
    return "[" + n(left(r)) + ".." + n(right(r)) + " x " + n(bottom(r)) + ".." + n(top(r)) + "]";
}

// The picture an object shows, if any.
inline std::string pictureOf(const GameObject& o) {
    if (const Panel* p = o.getComponent<Panel>(); p && p->enabled()) return p->image;
    if (const Image* i = o.getComponent<Image>(); i && i->enabled()) return i->image;
    return {};
}

// Draws nothing; keeps the texts a label asks for, measured with the real backend.
class TextRecorder : public RenderBackend {
public:
    explicit TextRecorder(RenderBackend& fonts) : fonts_(fonts) {}
    struct Text {
        std::string text;
        PixelRect ink;  // where its letters go
    };
    std::vector<Text> texts;

    void begin(int, int, Color) override {}
    void drawImage(std::string_view, PixelRect, float, Color, bool) override {}
    void drawImagePart(std::string_view, ImagePart, PixelRect, Color, bool) override {}
    void drawRect(PixelRect, float, Color) override {}
    void drawText(std::string_view utf8, PixelRect box, float lineHeightPx, Color, TextAlign align,
                  bool bold) override {
        const Vec2 size = fonts_.measureText(utf8, lineHeightPx, bold);
        float cx = box.center.x;
        if (align == TextAlign::Left) cx = left(box) + size.x / 2;
        if (align == TextAlign::Right) cx = right(box) - size.x / 2;
        texts.push_back({std::string(utf8), {{cx, box.center.y}, size}});
    }
    // An outline lies a few pixels around the letters; the letters are what must fit.
    void drawTextRing(std::string_view, PixelRect, float, Color, float, TextAlign, bool) override {}
    Vec2 measureText(std::string_view utf8, float lineHeightPx, bool bold) override {
        return fonts_.measureText(utf8, lineHeightPx, bold);
    }
    std::optional<Vec2> imageSize(std::string_view image) override { return fonts_.imageSize(image); }
    void setClip(std::optional<PixelRect>) override {}
    void end() override {}
    bool savePng(const std::string&) override { return false; }

private:
    RenderBackend& fonts_;
};

}  // namespace detail

/// Every text and button out of its place in the interface as laid out now, one line each
/// (empty: everything fits).
inline std::vector<std::string> problems(UiSystem& ui, RenderBackend& fonts,
                                         const std::vector<Frame>& frames = gameFrames()) {
    using namespace detail;
    const UiLayout& lay = ui.layout();
    const auto& nodes = lay.nodes();
    // The content area of the framed picture node i is drawn on: the nearest one drawn before it
    // whose rectangle holds its centre (its panel, its button's face, or an overlay's frame), or -1.
    auto framedBelow = [&](int i, PixelRect& content) {
        const Vec2 c = nodes[std::size_t(i)].rect.center;
        for (int j = i - 1; j >= 0; --j) {
            const PixelRect& r = nodes[std::size_t(j)].rect;
            if (std::abs(c.x - r.center.x) > r.size.x / 2 || std::abs(c.y - r.center.y) > r.size.y / 2) continue;
            const std::string picture = pictureOf(*nodes[std::size_t(j)].object);
            for (const Frame& f : frames) {
                if (f.image != picture || picture.empty()) continue;
                content = {r.center, {r.size.x * (1 - 2 * f.inset.x), r.size.y * (1 - 2 * f.inset.y)}};
                return j;
            }
        }
        return -1;
    };
    std::vector<std::string> out;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const UiNode& n = nodes[i];
        const std::string path = n.object->path();
        PixelRect content;
        const int frame = framedBelow(int(i), content);
        const std::string framePath = frame >= 0 ? nodes[std::size_t(frame)].object->path() : "";
        if (const Button* b = n.object->getComponent<Button>();
            b && b->enabled() && frame >= 0 && !inside(n.rect, content))
            out.push_back("button " + path + " " + describe(n.rect) + " is over the frame of " + framePath + " " +
                          describe(content));
        const Label* label = n.object->getComponent<Label>();
        if (!label || !label->enabled() || label->text().empty()) continue;
        TextRecorder recorder(fonts);
        UiDrawContext ctx;
        ctx.rect = n.rect;
        ctx.pixelsPerUnit = n.pixelsPerUnit;
        ctx.windowPx = lay.canvas().window;
        label->draw(ctx, recorder);
        for (const auto& t : recorder.texts) {
            if (!inside(t.ink, n.rect))
                out.push_back("text \"" + t.text + "\" of " + path + " " + describe(t.ink) +
                              " overflows its rectangle " + describe(n.rect));
            else if (frame >= 0 && !inside(t.ink, content))
                out.push_back("text \"" + t.text + "\" of " + path + " " + describe(t.ink) + " is over the frame of " +
                              framePath + " " + describe(content));
        }
    }
    return out;
}

}  // namespace tvm::InterfaceFit
