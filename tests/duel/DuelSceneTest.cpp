// The duel scene run by a real engine: set-up, aiming, release, flight, hand-over and the computer.

#include <algorithm>
#include <cmath>

#include "duel/BowTables.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/duel/DuelFixture.h"

using namespace tvm;

namespace {

using DuelScene = DuelFixture;

TEST_F(DuelScene, StartsWithTovinStandingAndEverythingHidden) {
    store.write("Current_scene", 4);
    load();
    frame();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(shown("background" + std::to_string(i)), i == 4) << i;
    EXPECT_TRUE(ctrl().tovinTurn);
    EXPECT_FALSE(ctrl().murakTurn);
    for (const char* side : {"tovin", "murak"}) {
        const std::string s = side;
        EXPECT_FALSE(shown(s + "arrow"));
        EXPECT_TRUE(shown(s + "idle"));
        for (int i = 1; i <= 10; ++i) {
            EXPECT_FALSE(shown(s + "rope" + std::to_string(i)));
            EXPECT_FALSE(shown(s + "stable" + std::to_string(i)));
        }
        EXPECT_FALSE(shown(s + "00"));
        EXPECT_FALSE(shown(s + "65"));
    }
    for (const char* effect : {"Blood", "WaterSplash", "StoneDust", "HitPoint", "ExtraPoints"})
        EXPECT_FALSE(shown(effect)) << effect;
    // Wind off: no readout, no wind, and the bar and mark scaled to nothing.
    EXPECT_FALSE(shown("speedangle_monitor"));
    EXPECT_FALSE(shown("Speed_text"));
    EXPECT_EQ(ctrl().wind, 0);
    EXPECT_EQ(find("windbar")->transform().localScale(), (Vec3{0, 0, 0}));
    EXPECT_EQ(find("winddirection")->transform().localScale(), (Vec3{0, 0, 0}));
    EXPECT_DOUBLE_EQ(ctrl().autoX, 858);
    EXPECT_DOUBLE_EQ(ctrl().autoY, 289);
    EXPECT_GE(ctrl().targetY, 12);
    EXPECT_LE(ctrl().targetY, 179);
}

TEST_F(DuelScene, ThemeOutsideTheSevenShowsTheFirstBackground) {
    for (int theme : {-1, 7, 1000}) {
        store.write("Current_scene", theme);
        load();
        frame();
        for (int i = 0; i < 7; ++i) EXPECT_EQ(shown("background" + std::to_string(i)), i == 0) << theme << " " << i;
    }
}

TEST_F(DuelScene, FirstWindIsDrawnWhenTheDuelStarts) {
    store.write("isWindOn", 1);
    load(7);
    frame();
    // Each arrow draws a wind as it starts: Tovin's first, then Murak's, which is the one in force.
    Random expected(7);
    const int first = expected.range(0, 16) - 8;
    (void)first;
    const int second = expected.range(0, 16) - 8;
    EXPECT_EQ(ctrl().wind, second);
    EXPECT_EQ(murakHits().currentWind, second);
    EXPECT_TRUE(shown("speedangle_monitor"));
}

TEST_F(DuelScene, AimingPosesTheArcherAndShowsTheReadout) {
    store.write("isWindOn", 1);
    load();
    frame();
    down(110.5, 150.5);  // pulls 99.5 and 139.5: draw frame 4, body frame 6
    EXPECT_FALSE(shown("tovinidle"));
    EXPECT_TRUE(shown("tovinrope5"));
    EXPECT_TRUE(shown("tovin30"));
    EXPECT_FALSE(shown("indication"));
    EXPECT_EQ(ctrl().tovinBowNos, 4);
    EXPECT_EQ(ctrl().tovinBodyAngle, 6);
    const Transform& bow = find("tovinrope5")->transform();
    EXPECT_FLOAT_EQ(bow.position().x, BowTables::tovin_bowXposition[6]);
    EXPECT_FLOAT_EQ(bow.position().y, BowTables::tovin_bowYposition[6]);
    EXPECT_FLOAT_EQ(bow.rotation(), 30);
    EXPECT_EQ(find("Speed_text")->getComponent<Label>()->text(), "49");
    EXPECT_EQ(find("Angle_text")->getComponent<Label>()->text(), "39");

    // Moving onto the zone's edge leaves the pose as it was.
    move(210, 100);
    EXPECT_EQ(ctrl().tovinBodyAngle, 6);
    EXPECT_TRUE(shown("tovin30"));
    // Releasing on the edge cancels: standing again, frames hidden, marker shown, no arrow.
    up(210, 100);
    EXPECT_TRUE(shown("tovinidle"));
    EXPECT_FALSE(shown("tovin30"));
    EXPECT_FALSE(shown("tovinrope5"));
    EXPECT_TRUE(shown("indication"));
    EXPECT_FALSE(ctrl().tovinshoot);
    EXPECT_EQ(ctrl().turn, 1);
}

TEST_F(DuelScene, MurakZoneIsIgnoredOnTovinsTurn) {
    store.write("isDoublePlayer", 1);
    load();
    frame();
    shoot(950, 100);
    EXPECT_TRUE(shown("murakidle"));
    EXPECT_FALSE(ctrl().murakshoot);
    EXPECT_TRUE(ctrl().tovinTurn);
}

// One shot of Tovin's, computed here independently from the launch formulas.
struct Expected {
    double x, y, degrees;
};
std::vector<Expected> tovinFlight(double releaseX, double releaseY, int frames, double dt, int wind = 0) {
    const double pullX = 210 - releaseX, pullY = 290 - releaseY;
    const int draw = int(pullX) / 20, body = int(pullY) / 20;
    double vx = BowTables::tovin_arrowXposition[draw] * 16 / 1067.0;
    double vy = BowTables::tovin_arrowYposition[draw] * 10 / 600.0;
    double heading = body * 5 * 0.017453292;
    double speed = 8 + pullX / (pullY / 14 + 1) + 0.75 * wind;
    speed = std::min(100.0, std::max(10.0, speed));
    const double dangle = (releaseY - 290) / (speed * 6);
    std::vector<Expected> out;
    for (int i = 0; i < frames; ++i) {
        out.push_back({BowTables::tovin_arrowXposition[body] + vx, BowTables::tovin_arrowYposition[body] + vy,
                       heading * 57.29578});
        vx += std::cos(heading) * speed * dt;
        vy += std::sin(heading) * speed * dt;
        if (heading * 57.29578 >= -90) heading += dangle * dt;
    }
    return out;
}

TEST_F(DuelScene, FlightFollowsTheArcFrameByFrame) {
    load();
    frame();
    down(150, 200);
    const auto expected = tovinFlight(150, 200, 400, kDt);
    pointer.next = [](Input& in) { in.pointerUp({150, 200}); };
    std::size_t i = 0;
    // The flight starts in the release frame and runs until the frame after the first contact.
    for (; i < expected.size(); ++i) {
        frame();
        if (!ctrl().tovinshoot) break;
        const Transform& t = find("tovinarrow")->transform();
        ASSERT_TRUE(shown("tovinarrow")) << i;
        ASSERT_NEAR(t.position().x, expected[i].x, 1e-5) << "frame " << i;
        ASSERT_NEAR(t.position().y, expected[i].y, 1e-5) << "frame " << i;
        ASSERT_NEAR(t.rotation(), expected[i].degrees, 1e-3) << "frame " << i;
    }
    EXPECT_GT(i, 20u);
    EXPECT_LT(i, expected.size());
    // The shot ended: arrow hidden back at its start, turn handed over, Tovin standing.
    EXPECT_FALSE(shown("tovinarrow"));
    EXPECT_FLOAT_EQ(find("tovinarrow")->transform().position().x, BowTables::tovin_arrowXposition[4]);
    EXPECT_TRUE(ctrl().murakTurn);
    EXPECT_TRUE(shown("tovinidle"));
    EXPECT_FALSE(shown("tovinstable3"));
    // The marker moved over Murak, and the computer's first pose in the same frame hid it again.
    EXPECT_FLOAT_EQ(find("indication")->transform().position().x, 6);
    EXPECT_FALSE(shown("indication"));
    // The twang sounded once, at the release, not anew in every frame of the flight.
    EXPECT_EQ(audio.playCount("arrow_cast"), 1);
}

// One shot of Murak's, computed here independently: the mirror image of Tovin's, turning until
// it points straight down (+90 degrees on Murak's side) and no further.
std::vector<Expected> murakFlight(double releaseX, double releaseY, int frames, double dt) {
    const double pullX = releaseX - 857, pullY = 290 - releaseY;
    const int draw = int(pullX) / 20, body = int(pullY) / 20;
    double vx = BowTables::murak_arrowXposition[draw] * 16 / 1067.0;
    double vy = BowTables::murak_arrowYposition[draw] * 10 / 600.0;
    double heading = -body * 5 * 0.017453292;
    const double speed = std::min(100.0, std::max(10.0, 8 + pullX / (pullY / 14 + 1)));
    const double dangle = (releaseY - 290) / (speed * 6);
    std::vector<Expected> out;
    for (int i = 0; i < frames; ++i) {
        out.push_back({BowTables::murak_arrowXposition[body] + vx, BowTables::murak_arrowYposition[body] + vy,
                       heading * 57.29578});
        vx -= std::cos(heading) * speed * dt;
        vy -= std::sin(heading) * speed * dt;
        if (heading * 57.29578 <= 90) heading -= dangle * dt;
    }
    return out;
}

// A slow, steep shot of the second player's Murak, low in his zone: it turns fast and flies on
// pointing straight down for many frames before it lands.
TEST_F(DuelScene, MurakFlightFollowsTheArcFrameByFrameThroughToStraightDown) {
    store.write("isDoublePlayer", 1);
    load();
    frame();
    shoot(205, 20);
    ASSERT_TRUE(runUntil([&] { return ctrl().murakTurn && !ctrl().tovinshoot; }));
    frame();
    down(870, 20);
    const auto expected = murakFlight(870, 20, 600, kDt);
    pointer.next = [](Input& in) { in.pointerUp({870, 20}); };
    std::size_t i = 0, straightDown = 0;
    for (; i < expected.size(); ++i) {
        frame();
        if (!ctrl().murakshoot) break;
        const Transform& t = find("murakarrow")->transform();
        ASSERT_TRUE(shown("murakarrow")) << i;
        ASSERT_NEAR(t.position().x, expected[i].x, 1e-5) << "frame " << i;
        ASSERT_NEAR(t.position().y, expected[i].y, 1e-5) << "frame " << i;
        ASSERT_NEAR(t.rotation(), expected[i].degrees, 1e-3) << "frame " << i;
        straightDown += expected[i].degrees > 90;
    }
    EXPECT_LT(i, expected.size()) << "the shot never ended";
    EXPECT_GT(straightDown, 5u) << "the shot ended before it pointed straight down";
    EXPECT_TRUE(ctrl().tovinTurn);
}

TEST_F(DuelScene, AimingDuringTheFlightMovesTheStartPoint) {
    load();
    frame();
    shoot(150, 200);  // body frame 4
    ASSERT_TRUE(ctrl().tovinshoot);
    const double vx = ctrl().vx, vy = ctrl().vy;
    down(100, 30);  // body frame 13, while the arrow flies
    ASSERT_TRUE(ctrl().tovinshoot);
    EXPECT_EQ(ctrl().tovinBodyAngle, 13);
    const Vec3 at = find("tovinarrow")->transform().position();
    EXPECT_NEAR(at.x, BowTables::tovin_arrowXposition[13] + vx, 1e-5);
    EXPECT_NEAR(at.y, BowTables::tovin_arrowYposition[13] + vy, 1e-5);
}

TEST_F(DuelScene, ComputerLowersInTheFrameTheTurnPassesToIt) {
    load();
    frame();
    shoot(205, 20);
    ASSERT_TRUE(ctrl().tovinshoot);
    while (ctrl().tovinTurn) {
        ASSERT_DOUBLE_EQ(ctrl().autoY, 289);
        frame();
    }
    EXPECT_DOUBLE_EQ(ctrl().autoY, 289 - 200 * kDt);
    EXPECT_DOUBLE_EQ(ctrl().autoX, 858);
    EXPECT_FALSE(shown("murakidle"));
    EXPECT_TRUE(shown("murak00"));
}

TEST_F(DuelScene, TapShootsWithThePreviousAimsFrames) {
    load();
    frame();
    down(110, 150);  // draw frame 5, body frame 7
    up(5, 5);        // cancelled
    tap(200, 280);   // a tap: frames from the aim above, speed and turn from the tap
    ASSERT_TRUE(ctrl().tovinshoot);
    EXPECT_EQ(ctrl().tovinBowNos, 5);
    EXPECT_EQ(ctrl().tovinBodyAngle, 7);
    EXPECT_TRUE(shown("tovinstable6"));
    EXPECT_NEAR(ctrl().speed, 8 + 10 / (10.0 / 14 + 1), 1e-9);
    EXPECT_NEAR(ctrl().dangle, -10 / (ctrl().speed * 6), 1e-12);
    EXPECT_NEAR(ctrl().tovinArrowAngle, 35 * 0.017453292 + ctrl().dangle * kDt, 1e-12);
}

TEST_F(DuelScene, ReleasingAgainDuringTheFlightCancelsWithoutASecondArrow) {
    load();
    frame();
    shoot(100, 60);
    ASSERT_TRUE(ctrl().tovinshoot);
    const double speed = ctrl().speed;
    shoot(60, 200);
    EXPECT_TRUE(ctrl().tovinshoot);
    EXPECT_DOUBLE_EQ(ctrl().speed, speed);
    EXPECT_TRUE(shown("tovinidle"));
    EXPECT_TRUE(shown("indication"));
}

TEST_F(DuelScene, BeginnerShootsEveryTurnWithDifferentSpeeds) {
    store.write("isForBeginner", 1);
    load(9);
    frame();
    EXPECT_TRUE(ctrl().isBeginner);
    std::vector<double> speeds;
    for (int turn = 0; turn < 6; ++turn) {
        shoot(205, 20);
        ASSERT_TRUE(runUntil([&] { return ctrl().murakTurn; }));
        ASSERT_TRUE(runUntil([&] { return ctrl().murakshoot || pause().isPaused; }));
        if (pause().isPaused) break;
        speeds.push_back(ctrl().speed);
        EXPECT_GT(ctrl().autoX, 857);
        EXPECT_LT(ctrl().autoX, 1057);
        ASSERT_TRUE(runUntil([&] { return ctrl().tovinTurn || pause().isPaused; }));
        if (pause().isPaused) break;
        EXPECT_DOUBLE_EQ(ctrl().autoX, 858);
        EXPECT_DOUBLE_EQ(ctrl().autoY, 289);
    }
    ASSERT_GE(speeds.size(), 2u);
    // Shots normally differ in speed, also from the same target row.
    std::sort(speeds.begin(), speeds.end());
    EXPECT_GE(std::unique(speeds.begin(), speeds.end()) - speeds.begin(), 2);
}

TEST_F(DuelScene, SecondPlayerAimsAndShootsFromMuraksZone) {
    store.write("isDoublePlayer", 1);
    store.write("isWindOn", 1);
    load(4);
    frame();
    shoot(205, 20);
    ASSERT_TRUE(runUntil([&] { return ctrl().murakTurn; }));
    frames(30);
    // No computer: Murak stands until his player aims.
    EXPECT_TRUE(shown("murakidle"));
    EXPECT_DOUBLE_EQ(ctrl().autoY, 289);
    down(1000.5, 100.5);  // pulls 143.5 and 189.5: draw frame 7, body frame 9
    EXPECT_TRUE(shown("murakrope8"));
    EXPECT_TRUE(shown("murak45"));
    const Transform& bow = find("murakrope8")->transform();
    EXPECT_FLOAT_EQ(bow.position().x, BowTables::murak_bowXposition[9]);
    EXPECT_FLOAT_EQ(bow.rotation(), -45);
    const int wind = ctrl().wind;
    up(1000.5, 100.5);
    ASSERT_TRUE(ctrl().murakshoot);
    EXPECT_NEAR(ctrl().speed, std::clamp(8 + 143.5 / (189.5 / 14 + 1) - 0.75 * wind, 10.0, 100.0), 1e-9);
    EXPECT_NEAR(ctrl().murakArrowAngle, -45 * 0.017453292 - ctrl().dangle * kDt, 1e-12);
    ASSERT_TRUE(runUntil([&] { return ctrl().tovinTurn; }));
    EXPECT_FLOAT_EQ(find("indication")->transform().position().x, -6);
    EXPECT_TRUE(shown("indication"));
}

TEST_F(DuelScene, NothingMovesWhilePaused) {
    load();
    frame();
    shoot(150, 200);
    ASSERT_TRUE(ctrl().tovinshoot);
    ASSERT_TRUE(find("Button_pause")->getComponent<Button>()->click());
    EXPECT_TRUE(pause().isPaused);
    EXPECT_TRUE(shown("pauseButtonMenu"));
    const Vec3 at = find("tovinarrow")->transform().position();
    frames(30);
    EXPECT_EQ(find("tovinarrow")->transform().position(), at);
    ASSERT_TRUE(find("Button_resume")->getComponent<Button>()->click());
    frame();
    EXPECT_NE(find("tovinarrow")->transform().position(), at);
}

TEST_F(DuelScene, BackKeyFollowsTheMenuState) {
    load();
    frame();
    pointer.next = [](Input& in) { in.back(); };
    frame();
    EXPECT_EQ(pause().whereIam, "inQuitMenu");
    EXPECT_TRUE(pause().isPaused);
    EXPECT_TRUE(shown("quitButtonMenu"));
    ASSERT_TRUE(find("Button_quit_no")->getComponent<Button>()->click());
    EXPECT_EQ(pause().whereIam, "inTvMGame");
    EXPECT_FALSE(pause().isPaused);
    // Losing focus pauses; the back key then does nothing in the pause menu.
    pointer.next = [](Input& in) { in.focus(false); };
    frame();
    EXPECT_EQ(pause().whereIam, "inPauseMenu");
    pointer.next = [](Input& in) { in.back(); };
    frame();
    EXPECT_EQ(pause().whereIam, "inPauseMenu");
    EXPECT_TRUE(engine.pendingScene().empty());
}

class ExpertDuel : public DuelFixture, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(ExpertDuel, ExpertHitsStandingTovinWithMostShots) {
    load(GetParam());
    frame();
    // Murak's power arrows are used up, so every hit takes one point and ten shots can be played.
    for (int i = 1; i <= 3; ++i) find("murakarrowbutton" + std::to_string(i))->setActive(false);
    int shots = 0, hits = 0;
    while (shots < 10) {
        ASSERT_TRUE(ctrl().tovinTurn);
        // Tovin shoots steeply and weakly into the river, so Murak always gets the next turn.
        shoot(205, 20);
        ASSERT_TRUE(runUntil([&] { return ctrl().murakTurn; }));
        const int before = murakHits().murakPoint;
        ASSERT_TRUE(runUntil([&] { return ctrl().murakshoot || pause().isPaused; }));
        ASSERT_TRUE(runUntil([&] { return !ctrl().murakshoot || pause().isPaused; }));
        ++shots;
        if (murakHits().murakPoint > before) ++hits;
        if (pause().isPaused) break;
    }
    EXPECT_EQ(shots, 10);
    EXPECT_GE(hits, 7);
    EXPECT_EQ(tovinHits().tovinPoint, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ExpertDuel, ::testing::Values(1u, 2u, 3u));

}  // namespace
