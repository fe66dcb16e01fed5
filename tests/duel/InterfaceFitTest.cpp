// Every panel of the duel, at every window shape we ship: texts fit their rectangles and stay
// inside the frames they sit on, and buttons inside their panels.

#include <functional>
#include <string>
#include <vector>

#include "platform/render/SdlRenderBackend.h"
#include "platform/ui/Label.h"
#include "tests/duel/DuelFixture.h"
#include "tests/platform/ui/InterfaceFit.h"

using namespace tvm;

namespace {

class DuelFit : public DuelFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // The widest values the duel's own labels show.
    void widestValues() {
        for (const char* name : {"TovinScore", "MurakScore"}) find(name)->getComponent<Label>()->setText("10");
        find("Speed_text")->getComponent<Label>()->setText("99");
        find("Angle_text")->getComponent<Label>()->setText("79");
    }
};

TEST_P(DuelFit, EveryPanelFitsItsFrames) {
    const auto [w, h] = GetParam();
    auto fonts = SdlRenderBackend::offscreen(w, h, SdlRenderBackend::defaultAssetDir());
    ASSERT_NE(fonts, nullptr);
    engine.setScreenSize(w, h);
    const struct {
        const char* name;
        const char* shows;  // the panel that must be open
        std::function<void(QuitAndPause&)> open;
    } panels[] = {
        {"the duel", "speedangle_monitor", [](QuitAndPause&) {}},
        {"pause", "pauseButtonMenu", [](QuitAndPause& p) { p.pauseButtonPressed(); }},
        {"quit question", "quitButtonMenu", [](QuitAndPause& p) { p.quitButtonPressed(); }},
        {"game over", "GameoverMenu",
         [](QuitAndPause& p) {
             p.whoWin = "Player2 win";
             p.gameover();
         }},
        {"quit question after the game", "GameoverQuitMenu",
         [](QuitAndPause& p) {
             p.whoWin = "Player1 win";
             p.gameover();
             p.gameover_quit_pressed();
         }},
    };
    for (bool ratePrompt : {false, true}) {
        store.write("isWindOn", 1);
        store.write("isRated", 0);
        store.write("isAlreadyOpen", ratePrompt ? 9 : 1);
        for (const auto& panel : panels) {
            SCOPED_TRACE(std::string(panel.name) + (ratePrompt ? ", rate prompt due" : ""));
            load();
            frames(2);
            widestValues();
            panel.open(pause());
            frames(2);
            EXPECT_TRUE(shown(panel.shows)) << panel.shows;
            if (ratePrompt && std::string(panel.shows) == "GameoverMenu") {
                EXPECT_TRUE(shown("Panel_RateGame"));
            }
            EXPECT_EQ(InterfaceFit::problems(ui, *fonts), std::vector<std::string>{});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, DuelFit,
                         ::testing::Values(std::pair{1067, 600}, std::pair{2400, 1080}, std::pair{800, 600},
                                           std::pair{3200, 1080}),
                         [](const auto& p) {
                             return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

}  // namespace
