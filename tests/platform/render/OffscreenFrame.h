#pragma once
// The engine's current frame drawn offscreen with the built art and fonts, and read back: the
// world, and the interface over it when one is given. For tests that judge what a player sees.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/ui/UiSystem.h"

namespace tvm {

class OffscreenFrame {
public:
    /// A frame's pixels, 0xAARRGGBB, rows from the top.
    struct Pixels {
        int w = 0, h = 0;
        std::vector<std::uint32_t> argb;
        std::uint32_t at(int x, int yFromBottom) const { return argb[std::size_t((h - 1 - yFromBottom) * w + x)]; }
    };

    /// Draws in a widthPx x heightPx window (and sets the engine's screen to it); with ui, the
    /// interface goes over the world.
    OffscreenFrame(Engine& engine, UiSystem* ui, int widthPx, int heightPx)
        : engine_(engine), backend_(SdlRenderBackend::offscreen(widthPx, heightPx)) {
        if (!backend_) return;
        render_.setBackend(backend_.get());
        if (ui) render_.addLayer(ui);
        engine_.setScreenSize(widthPx, heightPx);
    }

    /// Whether the offscreen renderer could be made.
    bool ready() const { return backend_ != nullptr; }

    /// The frame as the scene shows it now.
    Pixels draw() {
        render_.render(engine_);
        Pixels f;
        SDL_GetRendererOutputSize(backend_->renderer(), &f.w, &f.h);
        f.argb.resize(std::size_t(f.w) * std::size_t(f.h));
        SDL_RenderReadPixels(backend_->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, f.argb.data(), f.w * 4);
        return f;
    }

    /// Relative luminance (WCAG) of a pixel, 0 to 1.
    static double luminance(std::uint32_t c) {
        return 0.2126 * channel(c, 16) + 0.7152 * channel(c, 8) + 0.0722 * channel(c, 0);
    }
    /// The WCAG contrast ratio of two luminances.
    static double ratio(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }
    /// The largest difference of one colour channel between two pixels, 0 to 255.
    static int distance(std::uint32_t a, std::uint32_t b) {
        int d = 0;
        for (int shift : {16, 8, 0}) d = std::max(d, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
        return d;
    }
    /// The middle value (the upper of the two middle ones); the vector must not be empty.
    static double median(std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    }

private:
    static double channel(std::uint32_t c, int shift) {
        const double v = double((c >> shift) & 0xff) / 255;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }

    Engine& engine_;
    std::unique_ptr<SdlRenderBackend> backend_;
    RenderSystem render_;
};

}  // namespace tvm
