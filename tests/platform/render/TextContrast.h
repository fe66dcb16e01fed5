#pragma once
// How well a scene's labels read where they are drawn: draws the engine's current frame offscreen
// with the built art and fonts, once as it is and once with the labels asked about left out, and
// compares the two. A label's letters are the pixels it changed that carry its own colour; the
// pixels around them are those up to kRingPx away that are not letters (an outline, a plate, or
// the landscape itself). The contrast is the WCAG ratio (L1 + 0.05) / (L2 + 0.05) of the letters'
// median luminance against that of the pixels around them; a label whose letters cannot be found
// at all (drawn in the colour of what lies under it) reads as 1.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderLayer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"

namespace tvm {

class TextContrast {
public:
    /// The least contrast text must have against what is around it.
    static constexpr double kMinimum = 4.5;
    /// How far from a letter the pixels around it are taken, in pixels.
    static constexpr int kRingPx = 2;

    /// Draws the engine's frames in a widthPx x heightPx window with the interface over the world.
    TextContrast(Engine& engine, UiSystem& ui, int widthPx, int heightPx)
        : engine_(engine), ui_(ui), backend_(SdlRenderBackend::offscreen(widthPx, heightPx)) {
        if (!backend_) return;
        render_.setBackend(backend_.get());
        render_.addLayer(&ui);
        engine_.setScreenSize(widthPx, heightPx);
    }

    /// Whether the offscreen renderer could be made.
    bool ready() const { return backend_ != nullptr; }

    /// The contrast of each named label of the current scene as the frame shows it now; a label
    /// not found or not shown is left out.
    std::map<std::string, double> of(const std::vector<std::string>& labelNames) {
        std::vector<std::pair<std::string, Label*>> labels;
        for (const std::string& name : labelNames)
            if (GameObject* o = engine_.scene().find(name))
                if (Label* l = o->getComponent<Label>()) labels.emplace_back(name, l);
        return of(labels);
    }

    /// The same for labels given by what the caller calls them (copies of one label share its name).
    std::map<std::string, double> of(const std::vector<std::pair<std::string, Label*>>& given) {
        std::vector<std::pair<std::string, Label*>> labels;
        for (const auto& [name, l] : given)
            if (l && l->gameObject().activeInHierarchy()) labels.emplace_back(name, l);
        const Frame with = draw();
        std::vector<Color> colours;
        for (auto& [name, l] : labels) {
            colours.push_back(l->color);
            l->color.a = 0;  // draws neither the letters nor their outline
        }
        const Frame without = draw();
        for (std::size_t i = 0; i < labels.size(); ++i) labels[i].second->color = colours[i];
        std::map<std::string, double> out;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const auto rect = ui_.screenRectOf(labels[i].second->gameObject());
            if (rect) out[labels[i].first] = contrast(with, without, *rect, colours[i]);
        }
        return out;
    }

    /// One line per named label that reads too faintly now, or is not shown, each starting with
    /// `where`; empty when they all read.
    std::vector<std::string> faint(const std::vector<std::string>& labelNames, const std::string& where) {
        return faintIn(of(labelNames), labelNames, where);
    }

    /// The same for labels given by what the caller calls them.
    std::vector<std::string> faint(const std::vector<std::pair<std::string, Label*>>& labels,
                                   const std::string& where) {
        std::vector<std::string> names;
        for (const auto& [name, l] : labels) names.push_back(name);
        return faintIn(of(labels), names, where);
    }

private:
    static std::vector<std::string> faintIn(const std::map<std::string, double>& measured,
                                            const std::vector<std::string>& names, const std::string& where) {
        std::vector<std::string> out;
        for (const std::string& name : names) {
            const auto it = measured.find(name);
            if (it == measured.end()) {
                out.push_back(where + ": " + name + " is not shown");
            } else if (it->second < kMinimum) {
                char ratio[32];
                std::snprintf(ratio, sizeof ratio, "%.2f", it->second);
                out.push_back(where + ": " + name + " at " + ratio + " : 1");
            }
        }
        return out;
    }

    struct Frame {
        int w = 0, h = 0;
        std::vector<std::uint32_t> argb;  // rows from the top
        std::uint32_t at(int x, int yFromBottom) const { return argb[std::size_t((h - 1 - yFromBottom) * w + x)]; }
    };

    Frame draw() {
        render_.render(engine_);
        Frame f;
        SDL_GetRendererOutputSize(backend_->renderer(), &f.w, &f.h);
        f.argb.resize(std::size_t(f.w) * std::size_t(f.h));
        SDL_RenderReadPixels(backend_->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, f.argb.data(), f.w * 4);
        return f;
    }

    static double channel(std::uint32_t c, int shift) {
        const double v = double((c >> shift) & 0xff) / 255;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    static double luminance(std::uint32_t c) {
        return 0.2126 * channel(c, 16) + 0.7152 * channel(c, 8) + 0.0722 * channel(c, 0);
    }
    static int distance(std::uint32_t a, std::uint32_t b) {
        int d = 0;
        for (int shift : {16, 8, 0}) d = std::max(d, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
        return d;
    }
    static double median(std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    }

    static double contrast(const Frame& with, const Frame& without, const PixelRect& rect, Color colour) {
        const std::uint32_t ink = (std::uint32_t(std::lround(colour.r * 255)) << 16) |
                                  (std::uint32_t(std::lround(colour.g * 255)) << 8) |
                                  std::uint32_t(std::lround(colour.b * 255));
        // The rectangle, with room for an outline, inside the frame.
        const int margin = 8;
        const int x0 = std::max(0, int(rect.center.x - rect.size.x / 2) - margin);
        const int x1 = std::min(with.w - 1, int(rect.center.x + rect.size.x / 2) + margin);
        const int y0 = std::max(0, int(rect.center.y - rect.size.y / 2) - margin);
        const int y1 = std::min(with.h - 1, int(rect.center.y + rect.size.y / 2) + margin);
        if (x1 < x0 || y1 < y0) return 1;
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        std::vector<char> letter(std::size_t(w * h), 0);
        std::vector<double> letters;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const std::uint32_t a = with.at(x, y);
                if (distance(a, without.at(x, y)) > 24 && distance(a, ink) <= 40) {
                    letter[std::size_t((y - y0) * w + (x - x0))] = 1;
                    letters.push_back(luminance(a));
                }
            }
        if (letters.empty()) return 1;
        std::vector<double> around;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                if (letter[std::size_t((y - y0) * w + (x - x0))]) continue;
                bool near = false;
                for (int dy = -kRingPx; dy <= kRingPx && !near; ++dy)
                    for (int dx = -kRingPx; dx <= kRingPx && !near; ++dx) {
                        const int nx = x - x0 + dx, ny = y - y0 + dy;
                        near = nx >= 0 && ny >= 0 && nx < w && ny < h && letter[std::size_t(ny * w + nx)];
                    }
                if (near) around.push_back(luminance(with.at(x, y)));
            }
        if (around.empty()) return 1;
        const double l1 = median(letters), l2 = median(around);
        return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
    }

    Engine& engine_;
    UiSystem& ui_;
    std::unique_ptr<SdlRenderBackend> backend_;
    RenderSystem render_;
};

}  // namespace tvm
