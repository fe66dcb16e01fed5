// The duel's pure rules: aiming zones and frames, launch values, the computer's targets, hit
// values and the wind display, each checked against numbers worked out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "duel/AimRules.h"
#include "duel/ArrowFlight.h"
#include "duel/ComputerArcher.h"
#include "duel/HitRules.h"
#include "duel/WindRules.h"
#include "platform/core/Random.h"

using namespace tvm;

namespace {

struct ZoneCase {
    DuelSide side;
    double x;
    double y;
    bool inside;
};

// Both zones are open rectangles: Tovin's spans x 10 to 210, Murak's x 857 to 1057, and both y 10
// to 290. Points a hundredth inside catch a zone that shrank, and the last two cases check that
// neither archer accepts a point in the other's zone.
TEST(AimRules, ZoneEdgesBelongToNoZone) {
    const ZoneCase cases[] = {
        {DuelSide::Tovin, 210, 150, false},      {DuelSide::Tovin, 10, 150, false},
        {DuelSide::Tovin, 100, 290, false},      {DuelSide::Tovin, 100, 10, false},
        {DuelSide::Tovin, 209.99, 289.99, true}, {DuelSide::Tovin, 10.01, 10.01, true},
        {DuelSide::Murak, 857, 150, false},      {DuelSide::Murak, 1057, 150, false},
        {DuelSide::Murak, 900, 290, false},      {DuelSide::Murak, 900, 10, false},
        {DuelSide::Murak, 857.01, 289.99, true}, {DuelSide::Murak, 1056.99, 10.01, true},
        {DuelSide::Tovin, 900, 150, false},      {DuelSide::Murak, 100, 150, false},
    };
    for (const auto& c : cases) EXPECT_EQ(AimRules::inZone(c.side, c.x, c.y), c.inside) << "x=" << c.x << " y=" << c.y;
}

TEST(AimRules, PullsGiveDrawAndBodyFrames) {
    // Tovin pulls leftwards, Murak rightwards, both downwards.
    EXPECT_DOUBLE_EQ(AimRules::horizontalPull(DuelSide::Tovin, 60), 150);
    // Pull is the distance from one edge of the zone: 210 - 60 = 150 for Tovin, 1000 - 857 = 143
    // for Murak, and 290 - 100 = 190 downwards for both.
    EXPECT_DOUBLE_EQ(AimRules::horizontalPull(DuelSide::Murak, 1000), 143);
    EXPECT_DOUBLE_EQ(AimRules::verticalPull(100), 190);
    // A draw frame covers 20 units of pull and the fraction is dropped, not rounded: 120.7 / 20 =
    // 6.035 gives 6. Pulls inside a zone stay below 200, so 9 is the last frame.
    const std::pair<double, int> draws[] = {{0.5, 0}, {19.99, 0}, {20, 1}, {199.99, 9}, {120.7, 6}};
    for (auto [pull, frame] : draws) EXPECT_EQ(AimRules::drawFrame(pull), frame) << pull;
    // Body frames use the same step of 20, but the zone is 280 high, so they run up to 13.
    const std::pair<double, int> bodies[] = {{0.01, 0}, {19.99, 0}, {20, 1}, {279.99, 13}, {111, 5}};
    for (auto [pull, frame] : bodies) EXPECT_EQ(AimRules::bodyFrame(pull), frame) << pull;
}

TEST(AimRules, HeadingMirrorsMurak) {
    // One body frame is 5 degrees, so frame 9 is 45. The shortened degree factor has to match the
    // one in the rules, because EXPECT_DOUBLE_EQ tolerates only a few units in the last place and
    // a full-precision pi / 180 would fail.
    EXPECT_DOUBLE_EQ(AimRules::heading(DuelSide::Tovin, 9), 45 * 0.017453292);
    EXPECT_DOUBLE_EQ(AimRules::heading(DuelSide::Murak, 9), -45 * 0.017453292);
    EXPECT_DOUBLE_EQ(AimRules::heading(DuelSide::Tovin, 0), 0);
}

struct SpeedCase {
    DuelSide side;
    double pullX;
    double pullY;
    int wind;
    double speed;
};

TEST(AimRules, LaunchSpeedWithWindAndClamps) {
    // The speed is 8 + pullX / (pullY / 14 + 1), plus 0.75 per wind step for Tovin or minus it for
    // Murak, then clamped to 10..100. With pulls 100 and 140 the divisor is 11, so wind 4 gives
    // about 20.09 for Tovin and 14.09 for Murak. The last case comes to about 3.66 and is raised
    // to 10.
    const SpeedCase cases[] = {
        {DuelSide::Tovin, 50, 0.5, 0, 8 + 50 / (0.5 / 14 + 1)},
        {DuelSide::Tovin, 150, 0.5, 0, 100},  // near the top a long pull hits the upper clamp
        {DuelSide::Tovin, 1, 279.9, 0, 10},   // the steepest, weakest shot is raised to 10
        {DuelSide::Tovin, 199, 279.9, 0, 8 + 199 / (279.9 / 14 + 1)},
        {DuelSide::Tovin, 100, 140, 4, 8 + 100 / 11.0 + 3},  // wind helps Tovin
        {DuelSide::Murak, 100, 140, 4, 8 + 100 / 11.0 - 3},  // and hinders Murak
        {DuelSide::Murak, 10, 140, 7, 10},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(AimRules::launchSpeed(c.side, c.pullX, c.pullY, c.wind), c.speed, 1e-9)
            << c.pullX << "," << c.pullY;
}

TEST(AimRules, TurnRateReadoutsAndFirstOffset) {
    // The rate is (y - 290) / (speed * 6), so a faster arrow turns more slowly. It takes the
    // pointer's y, not the vertical pull.
    EXPECT_DOUBLE_EQ(AimRules::turnRate(100, 20), -190.0 / 120);
    // The readout is half the horizontal pull with the fraction dropped: 199.9 / 2 = 99.95 shows
    // 99.
    EXPECT_EQ(AimRules::speedReadout(199.9), 99);
    EXPECT_EQ(AimRules::speedReadout(1.9), 0);
    // These values fit the vertical pull divided by 3.5 and cut to a whole number: 279.9 / 3.5 =
    // 79.97 shows 79.
    EXPECT_EQ(AimRules::angleReadout(279.9), 79);
    EXPECT_EQ(AimRules::angleReadout(3.49), 0);
    EXPECT_DOUBLE_EQ(AimRules::firstOffset(-4.812, 16, 1067), -4.812 * 16 / 1067);
}

TEST(ComputerArcher, AutoSpeedRowsAndTargetRows) {
    EXPECT_DOUBLE_EQ(ComputerArcher::speedForTargetY(12), 16.8);
    // Rows 19 and 20 lie on either side of a step in the speed table, so an off-by-one in the row
    // limits shows up here.
    EXPECT_DOUBLE_EQ(ComputerArcher::speedForTargetY(19), 16.8);
    EXPECT_DOUBLE_EQ(ComputerArcher::speedForTargetY(20), 16.6);
    EXPECT_DOUBLE_EQ(ComputerArcher::speedForTargetY(139), 14.6);
    EXPECT_DOUBLE_EQ(ComputerArcher::speedForTargetY(179), 14.5);
    Random random(3);
    std::map<int, int> seen;
    for (int i = 0; i < 20000; ++i) {
        // A fresh state for each draw makes sure that the speed checked below was set together
        // with the row by this very call.
        ComputerArcher::State s;
        ComputerArcher::drawTargetRow(s, random);
        seen[int(s.targetY)]++;
        ASSERT_DOUBLE_EQ(s.tempSpeed, ComputerArcher::speedForTargetY(s.targetY));
    }
    EXPECT_EQ(seen.begin()->first, 12);
    EXPECT_EQ(seen.rbegin()->first, 179);
    // Rows 12 to 179 are 168 values. With 20000 draws, about 119 per row if they are even, a
    // missing row points to a wrong range rather than bad luck.
    EXPECT_EQ(seen.size(), 168u);
}

TEST(ComputerArcher, ExpertTargetInvertsTheSpeedFormula) {
    for (int wind : {-8, -3, 0, 5}) {
        for (double targetY : {60.0, 120.0, 179.0}) {
            const double tempSpeed = ComputerArcher::speedForTargetY(targetY);
            // Solving the launch formula for x gives 857 + (speed - 8 + 0.75 * wind) * ((290 - y)
            // / 14 + 1). For row 179 without wind that is 857 + 6.5 * 8.93, about 915.04, and
            // launching from there gives 14.5 again.
            const double x = ComputerArcher::expertTargetX(tempSpeed, targetY, wind);
            // A clamped target no longer reproduces the wanted speed, so only results strictly
            // between the limits can be checked.
            if (x <= 859 || x >= 1055) continue;
            EXPECT_NEAR(AimRules::launchSpeed(DuelSide::Murak, x - 857, 290 - targetY, wind), tempSpeed, 1e-9);
        }
    }
}

TEST(ComputerArcher, ExpertTargetIsClampedInStrongWind) {
    // Lowest row, strongest tail wind for the formula: (16.8 - 8 + 5.25) * (278 / 14 + 1) + 857 > 1055.
    EXPECT_DOUBLE_EQ(ComputerArcher::expertTargetX(16.8, 12, 7), 1055);
    // The clamp cuts the pull from about 293 to 198, so the shot leaves at 8 + 198 / 20.86 - 5.25,
    // about 12.24, instead of 16.8.
    const double weaker = AimRules::launchSpeed(DuelSide::Murak, 1055 - 857, 290 - 12, 7);
    EXPECT_LT(weaker, 16.8);
    // The strongest head wind on the weakest row stays just inside: (14.5 - 8 - 6) * (111 / 14 + 1) + 857.
    EXPECT_NEAR(ComputerArcher::expertTargetX(14.5, 179, -8), 0.5 * (111.0 / 14 + 1) + 857, 1e-9);
}

// Runs a whole computer turn at a fixed frame time; returns the release point.
struct Turn {
    int poses = 0;
    int frames = 0;
    double x = 0;
    double y = 0;
};
// The state is taken by value, so a caller can replay the same start, while the generator is a
// reference and moves on from turn to turn.
Turn playTurn(ComputerArcher::State s, bool beginner, int wind, double dt, Random& random) {
    Turn t;
    // The cap keeps a turn that never releases from hanging the test. The break skips the
    // increment, so the count includes the release step.
    for (t.frames = 1; t.frames < 10000; ++t.frames) {
        const auto a = ComputerArcher::step(s, beginner, wind, dt, false, random);
        if (a == ComputerArcher::Action::Pose) ++t.poses;
        if (a == ComputerArcher::Action::Release) break;
    }
    t.x = s.autoX;
    t.y = s.autoY;
    return t;
}

TEST(ComputerArcher, LowersThenDrawsThenReleasesNearTheTarget) {
    Random random(1);
    ComputerArcher::State s;
    s.targetY = 100;
    s.tempSpeed = ComputerArcher::speedForTargetY(100);
    // First step lowers by 200 / 60.
    ComputerArcher::State first = s;
    // Stepping a copy leaves the original state at its start for the whole turn played below.
    EXPECT_EQ(ComputerArcher::step(first, false, 0, 1.0 / 60, false, random), ComputerArcher::Action::Pose);
    EXPECT_DOUBLE_EQ(first.autoY, 289 - 200.0 / 60);
    EXPECT_DOUBLE_EQ(first.autoX, 858);

    const Turn t = playTurn(s, false, 0, 1.0 / 60, random);
    const double targetX = ComputerArcher::expertTargetX(s.tempSpeed, 100, 0);
    // The row is approached from above, since autoY falls from 289, and the column from the left,
    // since autoX grows from 858. Each may pass its target by at most one unit.
    EXPECT_GE(t.y, 99);
    EXPECT_LE(t.y, 100);
    EXPECT_GE(t.x, targetX);
    EXPECT_LE(t.x, targetX + 1);
    // No pose in the release frame; every earlier frame posed.
    EXPECT_EQ(t.poses, t.frames - 1);
}

TEST(ComputerArcher, NoReleaseWhileItsArrowFlies) {
    Random random(1);
    ComputerArcher::State s{1000, 100, 900, 100, 15};
    // Only the arrow-in-flight flag differs between the two steps, so the blocked one must leave
    // the state ready to release at the next chance.
    EXPECT_EQ(ComputerArcher::step(s, false, 0, 1.0 / 60, true, random), ComputerArcher::Action::Nothing);
    EXPECT_EQ(ComputerArcher::step(s, false, 0, 1.0 / 60, false, random), ComputerArcher::Action::Release);
}

TEST(ComputerArcher, BeginnerStopsAtRandom) {
    Random random(11);
    ComputerArcher::State s;
    s.targetY = 150;
    s.tempSpeed = ComputerArcher::speedForTargetY(150);
    std::map<int, int> releaseX;
    for (int i = 0; i < 200; ++i) {
        const Turn t = playTurn(s, true, 0, 1.0 / 60, random);
        // The limits are those of Murak's zone, whose edges do not count as inside, so a release
        // exactly on one would be wrong.
        ASSERT_GT(t.x, 857);
        ASSERT_LT(t.x, 1057);
        releaseX[int(t.x)]++;
    }
    // Two shots from the same row normally differ: many different release points.
    EXPECT_GT(releaseX.size(), 20u);
}

TEST(ComputerArcher, PowerArrowRoundsHalvesToEven) {
    // Ties go to the even number: 0.5 gives 0, but 1.5 and 2.5 both give 2. std::round would turn
    // 0.5 into 1 and 2.5 into 3.
    const std::pair<double, int> cases[] = {{0, 0},    {0.49, 0}, {0.5, 0},  {0.51, 1}, {1.5, 2},
                                            {2.49, 2}, {2.5, 2},  {2.51, 3}, {3, 3}};
    for (auto [draw, type] : cases) EXPECT_EQ(ComputerArcher::powerArrowFromDraw(draw), type) << draw;
}

TEST(HitRules, PointsAndScoreByArrowType) {
    const int points[] = {1, 2, 3, 4};
    // Each arrow type is worth five times the one before, while the life points it takes grow by
    // just one.
    const int values[] = {5, 25, 125, 625};
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(HitRules::lifePointsTaken(t), points[t]);
        EXPECT_EQ(HitRules::hitValue(t), values[t]);
    }
}

TEST(HitRules, LifeBarNeverTurnsNegative) {
    EXPECT_DOUBLE_EQ(HitRules::lifeBarScale(0), 428);
    // The full width of 428 shrinks by a tenth per point taken: 428 * 0.7 = 299.6. Eleven points
    // would give -42.8 without the lower limit.
    EXPECT_NEAR(HitRules::lifeBarScale(3), 299.6, 1e-9);
    EXPECT_DOUBLE_EQ(HitRules::lifeBarScale(10), 0);
    EXPECT_DOUBLE_EQ(HitRules::lifeBarScale(11), 0);  // 7 + 4 taken by a type-3 arrow
}

// A score that the other phone sent at the largest value a score can hold, plus a hit, stays
// there instead of wrapping round to a negative score that would be shown and sent on.
TEST(HitRules, ScoresAddWithoutWrappingRound) {
    constexpr int kMost = std::numeric_limits<int>::max();
    const struct {
        int score, add, sum;
    } cases[] = {
        {0, 5, 5}, {2300, 625, 2925}, {kMost - 625, 625, kMost}, {kMost - 5, 625, kMost}, {kMost, 5000, kMost}};
    // Signed overflow is undefined in C++, so the limit has to act before an int sum can overflow.
    // The third case lands exactly on the maximum, the fourth would pass it by 620.
    for (const auto& c : cases) EXPECT_EQ(HitRules::addScore(c.score, c.add), c.sum) << c.score << " + " << c.add;
}

TEST(WindRules, DrawAndDisplay) {
    Random random(5);
    std::map<int, int> seen;
    // About 1000 draws per value make it practically certain that all 16 winds, -8 to 7, turn up.
    for (int i = 0; i < 16000; ++i) seen[WindRules::draw(true, random)]++;
    EXPECT_EQ(seen.size(), 16u);
    EXPECT_EQ(seen.begin()->first, -8);
    EXPECT_EQ(seen.rbegin()->first, 7);
    EXPECT_EQ(WindRules::draw(false, random), 0);

    EXPECT_EQ(WindRules::barScale(0), (Vec3{0, 0, 0}));
    EXPECT_EQ(WindRules::markScale(0), (Vec3{0, 0, 0}));
    // Both bar widths fit 24 + 3.5 per wind step, with the sign of the wind: 27.5 for 1 and -52
    // for -8. Wind 0 breaks that pattern and hides the bar, while the mark carries only the
    // direction.
    EXPECT_EQ(WindRules::barScale(1), (Vec3{27.5f, 50, 1}));
    EXPECT_EQ(WindRules::barScale(-8), (Vec3{-52, 50, 1}));
    EXPECT_EQ(WindRules::markScale(-3), (Vec3{-1, 1, 1}));
    EXPECT_EQ(WindRules::markScale(7), (Vec3{1, 1, 1}));
    // The gauge reads every wind back from its bar, whatever its sign.
    for (int w = -8; w <= 7; ++w) EXPECT_EQ(WindRules::windOfBar(WindRules::barScale(w)), w) << w;
}

TEST(ArrowFlight, MovesBeforeTurningAndStopsTurningStraightDown) {
    double vx = 0, vy = 0, heading = 0;
    // First frame: placed at the start, then moved along the heading before it turns.
    auto p = ArrowFlight::step(DuelSide::Tovin, -5, -2, vx, vy, heading, 12, -3, 0.5);
    EXPECT_DOUBLE_EQ(p.x, -5);
    EXPECT_DOUBLE_EQ(p.y, -2);
    EXPECT_DOUBLE_EQ(p.degrees, 0);
    // The offset grows by cos(0) * 12 * 0.5 = 6 only after the position was returned, so it shows
    // from the next step on. The heading then turns by -3 * 0.5.
    EXPECT_DOUBLE_EQ(vx, 6);
    EXPECT_DOUBLE_EQ(vy, 0);
    EXPECT_DOUBLE_EQ(heading, -1.5);
    // Past -90 degrees the heading no longer turns.
    heading = -1.6;
    // -1.6 radians is about -91.7 degrees. The limit is tested before turning, so a heading may
    // end slightly past -90 but then stays put.
    ArrowFlight::step(DuelSide::Tovin, -5, -2, vx, vy, heading, 12, -3, 0.5);
    EXPECT_DOUBLE_EQ(heading, -1.6);
    // Murak's path mirrors Tovin's.
    double mx = 0, my = 0, mh = -0.5;
    double tx = 0, ty = 0, th = 0.5;
    // Thirty steps turn the arrows by 0.6 radians, from 0.5 to -0.1 on Tovin's side, so the mirror
    // is checked both climbing and falling.
    for (int i = 0; i < 30; ++i) {
        auto a = ArrowFlight::step(DuelSide::Tovin, -5, -2, tx, ty, th, 14, -1.2, 1.0 / 60);
        auto b = ArrowFlight::step(DuelSide::Murak, 5, -2, mx, my, mh, 14, -1.2, 1.0 / 60);
        ASSERT_NEAR(a.x, -b.x, 1e-12);
        ASSERT_NEAR(a.y, b.y, 1e-12);
        ASSERT_NEAR(a.degrees, -b.degrees, 1e-12);
    }
}

}  // namespace
