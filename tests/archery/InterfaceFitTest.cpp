// Every panel of the archery game, at every window shape we ship: texts fit their rectangles and
// stay inside the frames they sit on, and buttons inside their panels.

#include <functional>
#include <string>
#include <vector>

#include "platform/render/SdlRenderBackend.h"
#include "tests/archery/ArcheryFixture.h"
#include "tests/platform/ui/InterfaceFit.h"

using namespace tvm;

namespace {

// Opens each panel in a freshly loaded game, fills the labels with wide values and collects the
// layout problems measured with real fonts. The window size is set before loading, and the values
// go in after the first frames so that the game's own start does not overwrite them. Each panel is
// visited twice, without and with the rate prompt due.
class ArcheryFit : public ArcheryFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // The widest values the game's own labels show.
    void widestValues() {
        for (const char* name : {"TovinScore", "Text_score", "Text_highScore"})
            find(name)->getComponent<Label>()->setText("1234567");
        find("ArrowText")->getComponent<Label>()->setText("+99");
        store.write("myCoin", 99999);
    }
};

TEST_P(ArcheryFit, EveryPanelFitsItsFrames) {
    const auto [w, h] = GetParam();
    // Text widths depend on real glyphs, so an offscreen renderer of the same size supplies the
    // fonts.
    auto fonts = SdlRenderBackend::offscreen(w, h, SdlRenderBackend::defaultAssetDir());
    ASSERT_NE(fonts, nullptr);
    engine.setScreenSize(w, h);
    const struct {
        const char* name;
        const char* shows;  // the panel that must be open
        std::function<void(QuitPauseGameover&)> open;
    } panels[] = {
        {"the game", "ArcheryHud", [](QuitPauseGameover&) {}},
        {"pause", "pauseButtonMenu", [](QuitPauseGameover& p) { p.pauseButtonPressed(); }},
        {"quit question", "quitButtonMenu", [](QuitPauseGameover& p) { p.quitButtonPressed(); }},
        {"game over", "GameoverMenu", [](QuitPauseGameover& p) { p.gameover(); }},
        {"quit question after the game", "GameOverQuitMenu",
         [](QuitPauseGameover& p) {
             // This question belongs to the finished game, so the game is ended first and its quit
             // button pressed after.
             p.gameover();
             p.gameover_quit_pressed();
         }},
    };
    for (bool ratePrompt : {false, true}) {
        store.write("isRated", 0);
        store.write("isAlreadyOpen", ratePrompt ? 9 : 1);
        for (const auto& panel : panels) {
            SCOPED_TRACE(std::string(panel.name) + (ratePrompt ? ", rate prompt due" : ""));
            // Loading again closes whatever the previous panel opened, so problems are charged to
            // the right one.
            load();
            frames(2);
            widestValues();
            panel.open(pause());
            frames(2);
            // A panel that failed to open would have nothing to measure and could pass unnoticed.
            EXPECT_TRUE(shown(panel.shows)) << panel.shows;
            EXPECT_EQ(InterfaceFit::problems(ui, *fonts), std::vector<std::string>{});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ArcheryFit,
                         ::testing::Values(std::pair{1067, 600}, std::pair{2400, 1080}, std::pair{800, 600},
                                           std::pair{3200, 1080}),
                         [](const auto& p) {
                             // Test names may hold only letters, digits and underscores, hence the
                             // plain x, as in "1067x600".
                             return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

}  // namespace
