// Both heroes keep their light edge on every theme: the outermost pixels of each figure as drawn
// are light, and where the scenery just outside is dark (the temples, the night sky, the storm)
// that edge stands out from it.

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/duel/DuelFixture.h"
#include "tests/platform/render/OffscreenFrame.h"

using namespace tvm;

namespace {

// The least luminance of a light edge; scenery darker than kDark around a figure; the least
// contrast of the edge against such scenery.
constexpr double kLight = 0.15, kDark = 0.1, kLeast = 2.0;
// How far inside and outside the figure's outline its edge and its surroundings are taken.
constexpr int kRingPx = 2;

struct Edge {
    std::vector<double> inside, outside;
};

// The figures are the pixels the two archers change; each is judged by its own half of the screen.
std::vector<std::string> faintHeroes(const OffscreenFrame::Pixels& with, const OffscreenFrame::Pixels& without,
                                     const std::string& where) {
    const int w = with.w, h = with.h;
    std::vector<char> figure(std::size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            figure[std::size_t(y * w + x)] = OffscreenFrame::distance(with.at(x, y), without.at(x, y)) > 24;
    auto isFigure = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && figure[std::size_t(y * w + x)]; };
    Edge edges[2];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool in = isFigure(x, y);
            bool near = false;
            for (int dy = -kRingPx; dy <= kRingPx && !near; ++dy)
                for (int dx = -kRingPx; dx <= kRingPx && !near; ++dx)
                    near = isFigure(x + dx, y + dy) != in && x + dx >= 0 && y + dy >= 0 && x + dx < w && y + dy < h;
            if (!near) continue;
            Edge& e = edges[x < w / 2 ? 0 : 1];
            (in ? e.inside : e.outside).push_back(OffscreenFrame::luminance(with.at(x, y)));
        }
    std::vector<std::string> out;
    const char* names[] = {"Tovin", "Murak"};
    for (int i = 0; i < 2; ++i) {
        if (edges[i].inside.empty() || edges[i].outside.empty()) {
            out.push_back(where + ": " + names[i] + " not found");
            continue;
        }
        const double edge = OffscreenFrame::median(edges[i].inside);
        const double around = OffscreenFrame::median(edges[i].outside);
        const double r = OffscreenFrame::ratio(edge, around);
        if (edge < kLight || (around < kDark && r < kLeast)) {
            char line[128];
            std::snprintf(line, sizeof line, "%s: %s's edge at luminance %.3f, %.2f : 1 against %.3f", where.c_str(),
                          names[i], edge, r, around);
            out.emplace_back(line);
        }
    }
    return out;
}

class HeroEdge : public DuelFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void TearDown() override { engine.unloadScene(); }
};

TEST_P(HeroEdge, BothHeroesKeepALightEdgeOnEveryTheme) {
    const auto [w, h] = GetParam();
    OffscreenFrame frame(engine, nullptr, w, h);
    ASSERT_TRUE(frame.ready());
    std::vector<std::string> faint;
    for (int theme = 0; theme < 7; ++theme) {
        store.write("Current_scene", theme);
        load(std::uint32_t(theme + 1));
        frames(5);
        GameObject* tovin = find("Tovin");
        GameObject* murak = find("Murak");
        ASSERT_TRUE(tovin && murak);
        const OffscreenFrame::Pixels with = frame.draw();
        tovin->setActive(false);
        murak->setActive(false);
        const OffscreenFrame::Pixels without = frame.draw();
        for (std::string& line : faintHeroes(with, without, "theme " + std::to_string(theme))) faint.push_back(line);
    }
    EXPECT_EQ(faint, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Windows, HeroEdge,
                         ::testing::Values(std::pair{1067, 600}, std::pair{800, 600}, std::pair{2400, 1080}),
                         [](const auto& p) {
                             return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

}  // namespace
