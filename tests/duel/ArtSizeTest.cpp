// The duel's art is never stretched beyond its texture in the art size the window selects: every
// theme's landscape, every pose of the aim, a power arrow and a plain one in flight, the hits, the
// computer's turn, the wind, and the pause, quit and game-over panels.

#include <string>
#include <vector>

#include "tests/duel/DuelFixture.h"
#include "tests/duel/LocalMenusArt.h"
#include "tests/duel/SceneLookups.h"
#include "tests/platform/render/DrawnArt.h"

using namespace tvm;

namespace {

class DuelArt : public DuelFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void TearDown() override { engine.unloadScene(); }
    // Pointer points on the virtual screen, placed in the window.
    Vec2 at(double x, double y) {
        const auto [w, h] = GetParam();
        const float s = std::min(float(w) / 1067, float(h) / 600);
        return {float(w - 1067 * s) / 2 + float(x) * s, float(h - 600 * s) / 2 + float(y) * s};
    }
    void downAt(double x, double y) { down(at(x, y).x, at(x, y).y); }
    void moveTo(double x, double y) { move(at(x, y).x, at(x, y).y); }
    void upAt(double x, double y) { up(at(x, y).x, at(x, y).y); }
};

TEST_P(DuelArt, NoImageIsDrawnLargerThanItsTexture) {
    const auto [w, h] = GetParam();
    DrawnArt art(engine, w, h, {&ui});
    ASSERT_TRUE(art.ready());
    store.write("isWindOn", 1);
    for (int theme = 6; theme >= 0; --theme) {
        store.write("Current_scene", theme);
        art.note();
        load(std::uint32_t(theme + 1));
        frames(10);
    }
    {
        // Every pose of the aim: the pull swept over Tovin's zone.
        downAt(110, 150);
        for (int x = 10; x <= 200; x += 19)
            for (int y = 10; y <= 290; y += 28) moveTo(x, y);
        upAt(210, 100);  // released on the edge: no shot
        frames(2);
        // A power arrow, then the computer's turn and its arrow, then a plain arrow.
        for (bool powered : {true, false}) {
            if (powered) {
                ASSERT_TRUE(invokeIn(engine.scene(), "tovinarrow3_pressed"));
            }
            downAt(108, 100);
            upAt(108, 100);
            EXPECT_TRUE(runUntil([&] { return ctrl().murakTurn; }, 900));
            EXPECT_TRUE(runUntil([&] { return ctrl().tovinTurn; }, 900));
            frames(30);
        }
    }
    LocalMenusArt::draw(art, {
        .restart = [this] { load(); },
        .frames = [this](int n) { frames(n); },
        .menu = [this]() -> PauseMenu& { return pause(); },
        .endGame = [this] {
            pause().whoWin = "Player1 win";
            pause().gameover();
        },
    });
    EXPECT_GT(art.imagesDrawn(), 40u);
    EXPECT_EQ(art.blurred(), std::vector<std::string>{}) << "in " << art.folder();
    art.writeMeasurement();
}

INSTANTIATE_TEST_SUITE_P(Windows, DuelArt, ::testing::ValuesIn(DrawnArt::kWindows), [](const auto& p) {
    return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
});

}  // namespace
