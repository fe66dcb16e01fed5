// The duel's names and scores read on every theme at every window shape: each stands out from the
// pixels around its letters by at least the contrast ratio text needs (4.5 : 1).

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Label.h"
#include "tests/duel/DuelFixture.h"
#include "tests/platform/render/TextContrast.h"

using namespace tvm;

namespace {

class DuelText : public DuelFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void TearDown() override { engine.unloadScene(); }
};

TEST_P(DuelText, NamesAndScoresReadOnEveryTheme) {
    const auto [w, h] = GetParam();
    TextContrast contrast(engine, ui, w, h);
    ASSERT_TRUE(contrast.ready());
    const std::vector<std::string> texts{"tovinName", "murakName", "TovinScore", "MurakScore"};
    std::vector<std::string> faint;
    for (int theme = 0; theme < 7; ++theme) {
        store.write("Current_scene", theme);
        load(std::uint32_t(theme + 1));
        frames(5);
        // Two digits, the widest score a duel shows.
        for (const char* score : {"TovinScore", "MurakScore"}) find(score)->getComponent<Label>()->setText("10");
        for (std::string& line : contrast.faint(texts, "theme " + std::to_string(theme))) faint.push_back(line);
    }
    EXPECT_EQ(faint, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Windows, DuelText,
                         ::testing::Values(std::pair{1067, 600}, std::pair{800, 600}, std::pair{2400, 1080}),
                         [](const auto& p) {
                             return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

}  // namespace
