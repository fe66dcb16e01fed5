#pragma once
// How well a scene's labels read where they are drawn: draws the engine's current frame offscreen
// with the built art and fonts, once as it is and once with the labels asked about left out, and
// compares the two. A label's letters are the pixels it changed that carry its own colour; the
// pixels around them are those up to kRingPx away that are not letters (an outline, a plate, or
// the landscape itself). The contrast is the WCAG ratio (L1 + 0.05) / (L2 + 0.05) of the letters'
// median luminance against that of the pixels around them; a label whose letters cannot be found
// at all (drawn in the colour of what lies under it) reads as 1.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "tests/platform/render/OffscreenFrame.h"

namespace tvm {

class TextContrast {
public:
    /// The least contrast text must have against what is around it.
    static constexpr double kMinimum = 4.5;
    /// How far from a letter the pixels around it are taken, in pixels.
    static constexpr int kRingPx = 2;

    /// Draws the engine's frames in a widthPx x heightPx window with the interface over the world.
    TextContrast(Engine& engine, UiSystem& ui, int widthPx, int heightPx)
        : engine_(engine), ui_(ui), frame_(engine, &ui, widthPx, heightPx) {}

    /// Whether the offscreen renderer could be made.
    bool ready() const { return frame_.ready(); }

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

    using Frame = OffscreenFrame::Pixels;
    Frame draw() { return frame_.draw(); }
    static double luminance(std::uint32_t c) { return OffscreenFrame::luminance(c); }
    static int distance(std::uint32_t a, std::uint32_t b) { return OffscreenFrame::distance(a, b); }
    static double median(std::vector<double> v) { return OffscreenFrame::median(std::move(v)); }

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
        return OffscreenFrame::ratio(median(letters), median(around));
    }

    Engine& engine_;
    UiSystem& ui_;
    OffscreenFrame frame_;
};

}  // namespace tvm
