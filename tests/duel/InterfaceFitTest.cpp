// Every panel of the duel, at every window shape we ship: texts fit their rectangles and stay
// inside the frames they sit on, and buttons inside their panels.

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "duel/WindRules.h"
#include "platform/render/Camera.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "tests/duel/DuelFixture.h"
#include "tests/platform/ui/InterfaceFit.h"

using namespace tvm;

namespace {

// Loads the duel at each window shape and measures what is laid out against the room it has, with
// an offscreen backend of the same size supplying the text measurements. One test opens the panels
// one by one through QuitAndPause and passes the interface to InterfaceFit; the other projects the
// wind gauge from world units to pixels and compares it with the interface rectangles. In both,
// the screen size and stored settings come before load(), and widestValues() after it, because it
// writes into labels of the loaded scene.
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
    // Built at the tested size and used only to measure text. The pointer is dereferenced later,
    // so a failed creation has to end the test here.
    auto fonts = SdlRenderBackend::offscreen(w, h, SdlRenderBackend::defaultAssetDir());
    ASSERT_NE(fonts, nullptr);
    engine.setScreenSize(w, h);
    const struct {
        const char* name;
        const char* shows;  // the panel that must be open
        // Takes the controller as an argument because every pass loads the scene again, so pause()
        // must be looked up after that load.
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
        // A fresh load for each panel keeps the state left by one, such as a game over, out of the
        // next.
        for (const auto& panel : panels) {
            SCOPED_TRACE(std::string(panel.name) + (ratePrompt ? ", rate prompt due" : ""));
            load();
            frames(2);
            widestValues();
            panel.open(pause());
            frames(2);
            // Without this check, a panel that failed to open could pass unnoticed, with only the
            // duel behind it measured.
            EXPECT_TRUE(shown(panel.shows)) << panel.shows;
            if (ratePrompt && std::string(panel.shows) == "GameoverMenu") {
                EXPECT_TRUE(shown("Panel_RateGame"));
            }
            // Comparing with an empty list, rather than asking whether it is empty, makes a
            // failure print the problems themselves.
            EXPECT_EQ(InterfaceFit::problems(ui, *fonts), std::vector<std::string>{});
        }
    }
}

// The wind gauge (world art at the top of the playfield) at its widest, either way: its frame,
// arrow and number lie on screen and clear of every interface element (the life bars, scores,
// power buttons, readout and play buttons keep to their places and corners at every shape).
TEST_P(DuelFit, TheWindGaugeIsOnScreenAndClearOfTheInterface) {
    const auto [w, h] = GetParam();
    auto fonts = SdlRenderBackend::offscreen(w, h, SdlRenderBackend::defaultAssetDir());
    ASSERT_NE(fonts, nullptr);
    engine.setScreenSize(w, h);
    store.write("isWindOn", 1);
    load();
    frames(2);
    widestValues();
    const float ppu = Camera::pixelsPerUnit(5, w, h);
    // The centre comes from the object's world position, but the size is the caller's, in world
    // units; the object's own scale is not applied. The same 5 goes into pixelsPerUnit and
    // worldToScreen, so sizes and positions share one scale.
    auto screenRect = [&](const std::string& name, Vec2 worldSize) {
        const Vec2 at = Camera::worldToScreen({0, 0}, 5, find(name)->transform().position(), w, h);
        return PixelRect{at, worldSize * ppu};
    };
    // Doubled centre distance against summed sizes avoids halving. The comparison is strict, so
    // touching is no overlap: widths 40 and 60 with centres 50 apart give 100 < 100, which is
    // false.
    auto overlaps = [](const PixelRect& a, const PixelRect& b) {
        return std::abs(a.center.x - b.center.x) * 2 < a.size.x + b.size.x &&
               std::abs(a.center.y - b.center.y) * 2 < a.size.y + b.size.y;
    };
    for (int wind : {-8, 7}) {
        SCOPED_TRACE(wind);
        // Only the two scales are set here. The number is left to the duel's own frames, and the
        // assertion below stops the test if it does not read 8 for -8, since a wrong text would be
        // measured.
        find("windbar")->transform().setLocalScale(WindRules::barScale(wind));
        find("winddirection")->transform().setLocalScale(WindRules::markScale(wind));
        frames(2);
        const auto* number = find("windstrength")->getComponent<TextRenderer>();
        ASSERT_EQ(number->text(), std::to_string(std::abs(wind)));
        // The number is measured in pixels, then divided by ppu because screenRect multiplies by
        // ppu again.
        const struct {
            const char* name;
            PixelRect rect;
        } parts[] = {
            {"windbar_frame", screenRect("windbar_frame", {3.667f, 0.5f})},
            {"winddirection", screenRect("winddirection", {0.6f, 0.45f})},
            {"windstrength",
             screenRect("windstrength", fonts->measureText(number->text(), number->height() * ppu, true) * (1 / ppu))},
        };
        for (const auto& part : parts) {
            const PixelRect& r = part.rect;
            EXPECT_TRUE(r.center.x - r.size.x / 2 >= 0 && r.center.x + r.size.x / 2 <= float(w) &&
                        r.center.y - r.size.y / 2 >= 0 && r.center.y + r.size.y / 2 <= float(h))
                << part.name << " is off the screen";
            for (const UiNode& n : ui.layout().nodes()) {
                if (!n.object->activeInHierarchy()) continue;
                // A node with no button, image or non-empty label is not counted as something the
                // gauge could collide with.
                const bool element =
                    n.object->getComponent<Button>() || n.object->getComponent<Image>() ||
                    (n.object->getComponent<Label>() && !n.object->getComponent<Label>()->text().empty());
                // Nodes at least half the window wide are left out, so at 800 pixels a node of 400
                // or more is ignored. ADD_FAILURE does not stop the loop, so each clash is
                // reported.
                if (element && n.rect.size.x < float(w) / 2 && overlaps(r, n.rect))
                    ADD_FAILURE() << part.name << " is under " << n.object->path();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, DuelFit,
                         ::testing::Values(std::pair{1067, 600}, std::pair{2400, 1080}, std::pair{800, 600},
                                           std::pair{3200, 1080}),
                         [](const auto& p) {
                             // Gives names such as 800x600 in place of a bare index; test names
                             // may hold only letters, digits and underscores.
                             return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

}  // namespace
