// The archery scene run by a real engine: set-up, the aiming zone, release, flight and landing.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "duel/AimRules.h"
#include "duel/BowTables.h"
#include "platform/core/VirtualScreen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "tests/archery/ArcheryFixture.h"

using namespace tvm;

namespace {

using ArcheryScene = ArcheryFixture;

// Counts the icons that are visible and adds each check as 0 or 1; it does not tell which ones are
// missing.
int shownIcons(ArcheryFixture& f) {
    int n = 0;
    for (int i = 1; i <= 25; ++i) n += f.shown("ArrowIcon" + std::to_string(i));
    return n;
}

// True while one of Tovin's aiming bodies is visible. The idle figure is a separate object and
// does not count.
bool posed(ArcheryFixture& f) {
    for (int k = 0; k < BowTables::kBodyFrames; ++k)
        if (f.shown("tovin" + BowTables::bodySuffix(k))) return true;
    return false;
}

// Of the seven landscapes only the theme's is loaded: none is named before the game starts, and
// after its first frame only the one it shows.
TEST_F(ArcheryScene, LoadsOnlyTheBackgroundOfItsTheme) {
    // This renderer is not added to the engine; it is only asked which images the scene would
    // need.
    RenderSystem render;
    render.addLayer(&ui);
    auto backgroundsNamed = [&] {
        std::vector<std::string> out;
        for (const std::string& n : render.imagesFor(engine, engine.scene()))
            if (n.rfind("duel_bg", 0) == 0) out.push_back(n);
        return out;
    };
    // Theme 4 is shown as stored, while 9 lies outside the seven themes and falls back to theme 0.
    for (auto [stored, shownTheme] : {std::pair{4, 4}, std::pair{9, 0}}) {
        SCOPED_TRACE(stored);
        store.write("Current_scene", stored);
        // Loads the scene directly instead of through the fixture's helper, which would run the
        // first frame at once and leave no moment to see the empty list.
        ASSERT_TRUE(engine.loadSceneNow("Archery"));
        EXPECT_EQ(backgroundsNamed(), std::vector<std::string>{});
        frame();
        EXPECT_EQ(backgroundsNamed(), std::vector<std::string>{"duel_bg" + std::to_string(shownTheme)});
    }
}

TEST_F(ArcheryScene, StartsWithTovinStandingTwentyFiveArrowsAndTheSky) {
    struct Case {
        int stored, shownTheme;
    };
    // 0, 4 and 6 are valid themes; 7 and -1 sit just outside either end of the range and must both
    // show theme 0. The checks after the loop look at the game loaded last.
    for (Case c : {Case{4, 4}, Case{0, 0}, Case{6, 6}, Case{7, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.stored);
        store.write("Current_scene", c.stored);
        load();
        for (int i = 0; i < 7; ++i) EXPECT_EQ(shown("background" + std::to_string(i)), i == c.shownTheme) << i;
    }
    EXPECT_TRUE(shown("tovinidle"));
    EXPECT_FALSE(shown("tovinarrow"));
    EXPECT_FALSE(posed(*this));
    for (int i = 1; i <= 10; ++i) {
        EXPECT_FALSE(shown("tovinrope" + std::to_string(i)));
        EXPECT_FALSE(shown("tovinstable" + std::to_string(i)));
    }
    EXPECT_EQ(ctrl().no_of_arrow, 25);
    EXPECT_EQ(shownIcons(*this), 25);
    // The 25 icons hold the full quiver, so nothing is left over for the label.
    EXPECT_EQ(text("ArrowText"), "");
    EXPECT_EQ(text("TovinScore"), "0");
    EXPECT_EQ(find("Main Camera")->getComponent<Camera>()->backgroundColor, Archery::kSkyColor);
    EXPECT_EQ(find("tovinarrow")->tag(), "Arrows");
    // These are the templates that devils in play are copied from, and they must stay hidden
    // themselves.
    for (int n = 1; n <= 35; ++n) EXPECT_FALSE(shown("devil" + std::to_string(n))) << n;
}

TEST_F(ArcheryScene, TheZoneEdgesBelongToNoZone) {
    load();
    // The first four points lie exactly on the left, right, top and bottom limits, so they would
    // be accepted if a comparison became inclusive. The last is well to the right of the zone.
    for (auto [x, y] : {std::pair{10.0, 150.0}, {210.0, 150.0}, {100.0, 10.0}, {100.0, 290.0}, {400.0, 150.0}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        down(x, y);
        EXPECT_FALSE(posed(*this));
        EXPECT_TRUE(shown("tovinidle"));
        up(x, y);
        EXPECT_FALSE(ctrl().tovinshoot);
        EXPECT_EQ(ctrl().no_of_arrow, 25);
    }
}

TEST_F(ArcheryScene, AimingPosesTheFramesFromThePulls) {
    load();
    // Pulls just under 200 and 280 give the last frames; the bow sits where the tables say.
    down(10.5, 10.5);
    // The pulls are 210 - 10.5 = 199.5 across and 290 - 10.5 = 279.5 down. In steps of 20 pixels
    // that gives bow frame 9 and body frame 13. Rope objects are numbered from 1, hence
    // "tovinrope10", and body names carry the angle, 13 * 5 = 65.
    EXPECT_EQ(ctrl().tovinBowNos, 9);
    EXPECT_EQ(ctrl().tovinBodyAngle, 13);
    EXPECT_TRUE(shown("tovinrope10"));
    EXPECT_TRUE(shown("tovin65"));
    EXPECT_FALSE(shown("tovinidle"));
    const Vec3 bow = find("tovinrope10")->transform().position();
    EXPECT_FLOAT_EQ(bow.x, BowTables::tovin_bowXposition[13]);
    EXPECT_FLOAT_EQ(bow.y, BowTables::tovin_bowYposition[13]);
    EXPECT_FLOAT_EQ(find("tovinrope10")->transform().rotation(), 65);
    // Both pulls are now 60, so both frames become 3. The previous rope and body have to vanish,
    // or two poses would be drawn on top of each other.
    move(150, 230);
    EXPECT_EQ(ctrl().tovinBowNos, 3);
    EXPECT_EQ(ctrl().tovinBodyAngle, 3);
    EXPECT_TRUE(shown("tovinrope4"));
    EXPECT_FALSE(shown("tovinrope10"));
    EXPECT_TRUE(shown("tovin15"));
    EXPECT_FALSE(shown("tovin65"));
}

TEST_F(ArcheryScene, AReleaseInTheZoneLaunchesTheArrowWithTheArcheryRule) {
    load();
    // The sound is compared with this count taken beforehand, so earlier plays do not matter.
    const int plays = audio.playCount("arrow_cast");
    down(100, 180);
    up(100, 180);
    Archery& a = ctrl();
    EXPECT_TRUE(a.tovinshoot);
    EXPECT_EQ(a.no_of_arrow, 24);
    EXPECT_EQ(shownIcons(*this), 24);
    EXPECT_EQ(audio.playCount("arrow_cast"), plays + 1);
    // On release the drawn rope gives way to the resting bow of the same frame, while the body
    // keeps its aiming pose.
    EXPECT_TRUE(shown("tovinstable6"));
    EXPECT_FALSE(shown("tovinrope6"));
    EXPECT_TRUE(shown("tovin25"));
    EXPECT_TRUE(shown("tovinarrow"));
    // Both pulls are 110, so the speed is 110 / 8.857 + 10, about 22.4, and the turn rate about
    // -0.49 radians per second.
    EXPECT_NEAR(a.speed, 110 / (110.0 / 14 + 1) + 10, 1e-9);
    EXPECT_NEAR(a.dangle, -110 / (a.speed * 10), 1e-9);
    // The flight step ran in the release frame: one step along the heading, then one turn.
    const double heading = 25 * 0.017453292;
    EXPECT_NEAR(a.tovinArrowAngle, heading + a.dangle * kDt, 1e-9);
    // The tables hold pixels, which 16 / 1067 and 10 / 600 scale to world units. The step uses the
    // heading from before the turn; turning first would shift the result beyond the tolerance.
    EXPECT_NEAR(a.vx, BowTables::tovin_arrowXposition[5] * 16 / 1067 + std::cos(heading) * a.speed * kDt, 1e-6);
    EXPECT_NEAR(a.vy, BowTables::tovin_arrowYposition[5] * 10 / 600 + std::sin(heading) * a.speed * kDt, 1e-6);

    // A release while the arrow flies shoots nothing: Tovin stands, the arrow flies on.
    shoot(50, 50);
    EXPECT_EQ(a.no_of_arrow, 24);
    EXPECT_TRUE(a.tovinshoot);
    EXPECT_TRUE(shown("tovinidle"));
    EXPECT_FALSE(posed(*this));
    EXPECT_TRUE(shown("tovinarrow"));
    // Waits for the landing, after which the arrow is hidden and can be shot again.
    ASSERT_TRUE(runUntil([&] { return !a.tovinshoot; }));
    EXPECT_FALSE(shown("tovinarrow"));
    EXPECT_TRUE(shown("tovinidle"));
}

TEST_F(ArcheryScene, AReleaseWithoutAHeldFrameInTheZoneUsesThePreviousAim) {
    load();
    // A press outside the zone sets no aim, so the frames keep their initial zeros.
    down(400, 400);
    up(60, 250);  // enters the zone only at the release
    EXPECT_TRUE(ctrl().tovinshoot);
    // A held frame at (60, 250) would have given 7 and 2. The poses come from the last aim, but
    // the speed below comes from the release point, with pulls of 150 and 40.
    EXPECT_EQ(ctrl().tovinBowNos, 0);
    EXPECT_EQ(ctrl().tovinBodyAngle, 0);
    EXPECT_NEAR(ctrl().speed, 150 / (40.0 / 14 + 1) + 10, 1e-9);
}

TEST_F(ArcheryScene, WhilePausedOrOutOfArrowsTheInputIsIgnoredButTheArrowFliesOn) {
    load();
    shoot(100, 180);
    pause().pauseButtonPressed();
    shoot(100, 180);
    EXPECT_EQ(ctrl().no_of_arrow, 24);
    ASSERT_TRUE(runUntil([&] { return !ctrl().tovinshoot; })) << "the paused arrow must still land";
    // The shot during the flight would have been refused in any case; only this one, after the
    // landing, shows that the pause itself blocks shooting.
    shoot(100, 180);
    EXPECT_FALSE(ctrl().tovinshoot);
    EXPECT_FALSE(posed(*this));

    // Resumes first, so that the empty quiver is the only thing left that can stop the shot.
    pause().resumeButtonPressed();
    ctrl().no_of_arrow = 0;
    shoot(100, 180);
    EXPECT_FALSE(ctrl().tovinshoot);
    EXPECT_FALSE(posed(*this));
}

TEST_F(ArcheryScene, TheArrowRowShowsUpToTwentyFiveAndTheRestAsPlusN) {
    load();
    struct Case {
        int arrows, icons;
        const char* label;
    };
    // The last two rows go from 35 to 0, so icons and label left over from the fuller row would be
    // caught.
    for (Case c : {Case{17, 17, ""}, Case{25, 25, ""}, Case{26, 25, "+1"}, Case{35, 25, "+10"}, Case{0, 0, ""}}) {
        ctrl().no_of_arrow = c.arrows;
        ctrl().displayArrowOnTop();
        EXPECT_EQ(shownIcons(*this), c.icons) << c.arrows;
        EXPECT_EQ(text("ArrowText"), c.label) << c.arrows;
    }
}

TEST_F(ArcheryScene, TheCoinLabelFollowsTheStoreWithinAFrame) {
    load();
    store.write("myCoin", 345);
    frame();
    EXPECT_EQ(text("CoinText"), "345");
}

// On every screen shape the aiming zone lies over Tovin, and a press there aims as on the designed screen.
TEST_F(ArcheryScene, TheZoneLiesOverTovinOnEveryScreenShape) {
    // The pointer works in window pixels and the zone in the designed screen's pixels, so the
    // shapes include ones wider and narrower than the design.
    for (auto [w, h] : {std::pair{1067, 600}, {2400, 1080}, {2560, 1080}, {800, 600}, {1024, 768}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine.setScreenSize(w, h);
        load();
        const VirtualScreen screen = VirtualScreen::of(engine);
        // Takes the figure from world to window to designed pixels, the space in which the zone is
        // defined.
        const Vec2 figure =
            screen.toVirtual(RenderSystem::worldToScreen(engine, find("tovinidle")->transform().position()));
        EXPECT_TRUE(AimRules::inZone(DuelSide::Tovin, figure.x, figure.y)) << figure.x << "," << figure.y;
        // The reverse route: the design point (100, 180) is turned into the window pixel a player
        // would touch there.
        const Vec2 press = screen.toWindow({100, 180});
        down(press.x, press.y);
        EXPECT_EQ(ctrl().tovinBowNos, 5);
        EXPECT_EQ(ctrl().tovinBodyAngle, 5);
        up(press.x, press.y);
        EXPECT_TRUE(ctrl().tovinshoot);
        // The tolerance is wider than in the test at the designed size, because the point passes
        // through two conversions in single precision.
        EXPECT_NEAR(ctrl().speed, 110 / (110.0 / 14 + 1) + 10, 1e-3);
    }
}

// Every arrow the zone can shoot lands on the water or the boundary, at short and long frames.
TEST_F(ArcheryScene, EveryPathFromTheZoneLands) {
    for (double dt : {1.0 / 60, 0.1}) {
        load();
        // The grid below makes 64 shots per frame length, more than the 25 arrows a game starts
        // with.
        ctrl().no_of_arrow = 1000;
        pause().isPaused = false;
        for (double x = 11; x < 210; x += 28)
            for (double y = 11; y < 290; y += 39) {
                SCOPED_TRACE("dt " + std::to_string(dt) + " at " + std::to_string(x) + "," + std::to_string(y));
                // Press and release run at the fixture's standard frame time; only the flight
                // after them uses the length under test.
                down(x, y);
                up(x, y);
                ASSERT_TRUE(ctrl().tovinshoot);
                // Caps the wait at about 30 simulated seconds, roughly 1800 short or 300 long
                // frames, so a lost arrow fails the test instead of hanging it.
                int n = 0;
                while (ctrl().tovinshoot && n++ < int(30 / dt)) frame(dt);
                // Stops the test at once, because an arrow still in the air would make the next
                // release shoot nothing and blur the cause.
                ASSERT_FALSE(ctrl().tovinshoot)
                    << "still flying after 30 s at " << ctrl().tovinArrow->transform().position().x << ","
                    << ctrl().tovinArrow->transform().position().y;
            }
    }
}

}  // namespace
