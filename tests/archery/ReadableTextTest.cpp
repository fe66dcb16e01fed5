// The archery game's score, coin count and arrow count read on every theme at every window shape:
// each stands out from the pixels around its letters by at least the contrast ratio text needs
// (4.5 : 1).

#include <string>
#include <utility>
#include <vector>

#include "tests/archery/ArcheryFixture.h"
#include "tests/platform/render/TextContrast.h"

using namespace tvm;

namespace {

class ArcheryText : public ArcheryFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ArcheryText, ScoreCoinsAndArrowsReadOnEveryTheme) {
    const auto [w, h] = GetParam();
    TextContrast contrast(engine, ui, w, h);
    ASSERT_TRUE(contrast.ready());
    store.write("myCoin", 88888);
    std::vector<std::string> faint;
    for (int theme = 0; theme < 7; ++theme) {
        store.write("Current_scene", theme);
        load(std::uint32_t(theme + 1));
        frames(5);
        // The widest values: a seven-digit score, and arrows beyond the row's 25.
        find("TovinScore")->getComponent<Label>()->setText("8888888");
        find("ArrowText")->getComponent<Label>()->setText("+8");
        for (std::string& line : contrast.faint({"ScoreCaption", "TovinScore", "CoinText", "ArrowText"},
                                                "theme " + std::to_string(theme)))
            faint.push_back(line);
    }
    EXPECT_EQ(faint, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Windows, ArcheryText,
                         ::testing::Values(std::pair{1067, 600}, std::pair{800, 600}, std::pair{2400, 1080}),
                         [](const auto& p) {
                             return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

}  // namespace
