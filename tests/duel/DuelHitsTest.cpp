// What an arrow's first contact does (tags, life, score, bonus, effects, wind, game over), the
// power arrows, and the pop-up and effect timings, on the real duel scene.

#include <array>
#include <functional>
#include <map>

#include "duel/ScorePop.h"
#include "duel/bloodWaterAnim.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/duel/DuelFixture.h"

using namespace tvm;

namespace {

// Drives the duel in two ways: most tests hand a made-up collision straight to an arrow script,
// others fire real shots with the pointer and run frames until the turn passes. Each test starts
// from a freshly loaded scene that has run one frame. Settings, points, streaks, arrow types and
// turn flags live in the scene's components and the settings store, so tests set them by hand to
// reach a case and put them back between rounds. Direct contacts run no frames, so whatever needs
// time, such as the game-over panel, has to be waited for.
class DuelHits : public DuelFixture {
protected:
    // The base must come first, since it writes the default settings and registers the scenes that
    // load() needs. A test that wants another number of players writes the setting and then loads
    // again.
    void SetUp() override {
        DuelFixture::SetUp();
        load();
        frame();
    }
    // A contact of the arrow with the named object at a point, as right after a release.
    void contact(DuelArrowScript& arrow, const std::string& object, Vec2 at) {
        // The arrow script takes a contact only while turn is 0 and sets it to 1 itself. Without
        // this reset the second call in a test would be ignored as a repeat contact of the same
        // shot.
        ctrl().turn = 0;
        arrow.onCollisionEnter(Collision{find(object), at, true});
    }
    // Some texts in the scene are drawn by a TextRenderer and others by a Label, so this tries the
    // first and falls back to the second. The object must exist and carry one of the two.
    std::string text(const std::string& object) {
        GameObject* o = find(object);
        if (auto* t = o->getComponent<TextRenderer>()) return t->text();
        return o->getComponent<Label>()->text();
    }
    // Goes through the button's own click, so a press the button refuses fails the test instead of
    // passing silently.
    void press(const std::string& button) {
        Button* b = find(button)->getComponent<Button>();
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->click());
    }
};

struct TagCase {
    const char* object;
    const char* effect;  // shown at the contact point, or null
    const char* sound;   // played, or null
    // Whether the contact counts as a hit: it then adds a point and extends the streak, where the
    // other objects end the streak.
    bool body;
};

TEST_F(DuelHits, EachTagHasItsOutcome) {
    const TagCase cases[] = {
        {"MurakBody", "Blood", "arrow_hit", true},  {"WaterLine", "WaterSplash", "water_splash", false},
        {"Stone", "StoneDust", "stone_hit", false}, {"TovinBank", "StoneDust", "stone_hit", false},
        {"FieldEdgeTop", nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        // Starting from a streak of 1 tells both outcomes apart: a body hit makes it 2 and
        // anything else makes it 0.
        tovinHits().consecutiveHit_tovin = 1;
        // The effects are hidden first because one left showing by the previous case would look
        // like this case's own.
        for (const char* e : {"Blood", "WaterSplash", "StoneDust"}) find(e)->setActive(false);
        audio.clearEvents();
        const int points = tovinHits().tovinPoint;
        // Set beforehand so that the check below proves the contact clears it, which lets an arrow
        // be chosen again for the next turn.
        power().isClicked = true;
        contact(tovinHits(), c.object, {1.25f, -2.5f});
        EXPECT_EQ(ctrl().turn, 1);
        EXPECT_TRUE(ctrl().isCollide);
        EXPECT_FALSE(power().isClicked);
        ctrl().isCollide = false;
        // 1.25 and -2.5 are exact in both float and double, so the stored point can be compared
        // without a tolerance.
        EXPECT_DOUBLE_EQ(tovinHits().collX, 1.25);
        EXPECT_DOUBLE_EQ(tovinHits().collY, -2.5);
        for (const char* e : {"Blood", "WaterSplash", "StoneDust"}) {
            const bool expected = c.effect && std::string(c.effect) == e;
            EXPECT_EQ(shown(e), expected) << e;
            if (expected) {
                EXPECT_FLOAT_EQ(find(e)->transform().position().x, 1.25f);
                EXPECT_FLOAT_EQ(find(e)->transform().position().y, -2.5f);
            }
        }
        if (c.sound) {
            EXPECT_EQ(audio.playCount(c.sound), 1);
        }
        EXPECT_EQ(tovinHits().tovinPoint, points + (c.body ? 1 : 0));
        EXPECT_EQ(tovinHits().consecutiveHit_tovin, c.body ? 2 : 0);
    }
}

TEST_F(DuelHits, SoundsStaySilentWithSoundOff) {
    // The scene was already loaded with sound on, so this passes only if the setting is read when
    // the contact happens.
    store.write("isSoundOn", 0);
    contact(tovinHits(), "MurakBody", {6, -2});
    contact(murakHits(), "WaterLine", {0, -4.3f});
    EXPECT_TRUE(audio.events().empty());
}

TEST_F(DuelHits, OnlyTheFirstContactOfAShotCounts) {
    contact(tovinHits(), "MurakBody", {6, -2});
    // A second contact in the same shot finds turn already back at 1.
    tovinHits().onCollisionEnter(Collision{find("MurakBody"), {6, -3}, true});
    // One point and 5 for the score mean the second call added nothing, and the height kept is
    // that of the first contact, -2 and not -3.
    EXPECT_EQ(tovinHits().tovinPoint, 1);
    EXPECT_EQ(tovinHits().tovinScore, 5);
    EXPECT_DOUBLE_EQ(tovinHits().collY, -2);
}

TEST_F(DuelHits, PointsScoreAndLifeBarByArrowType) {
    const std::array<int, 4> points{1, 2, 3, 4};
    const std::array<int, 4> values{5, 25, 125, 625};
    int taken = 0;
    for (int t = 0; t < 4; ++t) {
        tovinHits().consecutiveHit_tovin = 0;
        murakHits().murakScore = 0;
        power().murakArrowType = t;
        const int before = murakHits().murakScore;
        // Ten points end the duel, so the loop stops before reaching them. Types 0, 1 and 2 take 1
        // + 2 + 3 = 6, and type 3 would bring 6 + 4 = 10, so it is not fired here.
        if (taken + points[std::size_t(t)] >= 10) break;
        contact(murakHits(), "TovinBody", {-6, -2});
        taken += points[std::size_t(t)];
        EXPECT_EQ(murakHits().murakPoint, taken);
        EXPECT_EQ(text("HitPoint"), std::to_string(values[std::size_t(t)]));
        // Murak's streak runs on through the loop: its 1st to 4th hits.
        const std::array<int, 4> bonus{0, 5, 15, 30};
        // With the score set back to 0 each round, the gains are 5 + 0, 25 + 5 and 125 + 15.
        EXPECT_EQ(murakHits().murakScore - before, values[std::size_t(t)] + bonus[std::size_t(t)]);
        // The bar is 428 wide at full life and loses a tenth for each point: 385.2 after 1 point,
        // 299.6 after 3 and 171.2 after 6.
        EXPECT_NEAR(find("lifebar_tovin")->transform().localScale().x, (10 - taken) / 10.0 * 428, 1e-3);
        EXPECT_FLOAT_EQ(find("lifebar_tovin")->transform().localScale().y, 1);
    }
    EXPECT_EQ(taken, 6);
    EXPECT_FLOAT_EQ(find("lifebar_murak")->transform().localScale().x, 428);
}

TEST_F(DuelHits, BonusGrowsAlongAStreakAndAMissResetsIt) {
    // Hits 1 to 9 in a row with normal arrows: 5 each plus the bonus from the 2nd hit on.
    const int bonus[] = {0, 5, 15, 30, 60, 100, 150, 300, 500};
    int score = 0;
    // Nine normal hits make nine points, one short of the win, so the duel is still running for
    // the miss that follows.
    for (int i = 0; i < 9; ++i) {
        contact(tovinHits(), "MurakBody", {6, -2});
        score += 5 + bonus[i];
        EXPECT_EQ(tovinHits().tovinScore, score) << "hit " << i + 1;
        EXPECT_EQ(text("TovinScore"), std::to_string(score));
        if (i > 0) {
            EXPECT_TRUE(shown("ExtraPoints"));
            EXPECT_EQ(text("ExtraPoints"), std::to_string(bonus[i]));
            // No frame has run since the contact, so this is the place where the bonus text
            // starts, before any rise.
            EXPECT_EQ(find("ExtraPoints")->transform().position(), (Vec3{0, 0, 0}));
        }
        // Murak's misses leave Tovin's streak alone.
        contact(murakHits(), "WaterLine", {0, -4.3f});
    }
    EXPECT_EQ(tovinHits().consecutiveHit_tovin, 9);
    contact(tovinHits(), "Stone", {1, -3.8f});
    EXPECT_EQ(tovinHits().consecutiveHit_tovin, 0);
    // A miss ends the streak but takes nothing from the score already earned.
    EXPECT_EQ(tovinHits().tovinScore, score);
}

// Ten hits in a row with normal arrows are the most there can be: each archer's 2nd to 10th hits
// pay 5, 15, 30, 60, 100, 150, 300, 500 and 1000 on top of the hit's 5, and the tenth wins.
TEST_F(DuelHits, TenHitsInARowPayTheWholeBonusTableAndTheTenthWins) {
    const int bonus[] = {0, 5, 15, 30, 60, 100, 150, 300, 500, 1000};
    struct Side {
        const char* name;
        // The arrow and the score are functions rather than references because load() below builds
        // a new scene for each side, and a component found before it would be gone.
        std::function<DuelArrowScript&()> arrow;
        const char* target;
        Vec2 at;
        std::function<int()> score;
        const char* scoreLabel;
        const char* winner;
        const char* panelScore;
    };
    const Side sides[] = {
        {"Tovin",
         [&]() -> DuelArrowScript& { return tovinHits(); },
         "MurakBody",
         {6, -2},
         [&] { return tovinHits().tovinScore; },
         "TovinScore",
         "Player1 win",
         "Text_player1_score"},
        {"Murak",
         [&]() -> DuelArrowScript& { return murakHits(); },
         "TovinBody",
         {-6, -2},
         [&] { return murakHits().murakScore; },
         "MurakScore",
         "Player2 win",
         "Text_player2_score"},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        load();
        frame();
        int score = 0;
        for (int hit = 1; hit <= 10; ++hit) {
            // Checked before each contact, so a win that comes too soon is reported with the
            // number of the hit.
            ASSERT_FALSE(pause().isPaused) << "the duel ended early, at hit " << hit;
            contact(side.arrow(), side.target, side.at);
            score += 5 + bonus[hit - 1];
            EXPECT_EQ(side.score(), score) << "hit " << hit;
            EXPECT_EQ(text(side.scoreLabel), std::to_string(score)) << "hit " << hit;
            if (hit > 1) {
                EXPECT_EQ(text("ExtraPoints"), std::to_string(bonus[hit - 1])) << "hit " << hit;
            }
        }
        // Ten hits at 5 make 50 and the bonuses add up to 2160.
        EXPECT_EQ(score, 2210);
        EXPECT_TRUE(pause().isPaused);
        EXPECT_EQ(pause().whoWin, side.winner);
        // The winning hit holds a moment before the game-over panel shows the scores.
        ASSERT_TRUE(runUntil([&] { return shown("GameoverMenu"); }, int(pause().winHoldSec / kDt) + 2));
        EXPECT_EQ(text(side.panelScore), "2210");
    }
}

TEST_F(DuelHits, SecondHitInARowShowsTheBonusAtTheOrigin) {
    contact(tovinHits(), "MurakBody", {6, -2});
    EXPECT_FALSE(shown("ExtraPoints"));
    EXPECT_TRUE(shown("HitPoint"));
    EXPECT_DOUBLE_EQ(find("HitPoint")->getComponent<ScorePop>()->posY, -2);
    contact(tovinHits(), "MurakBody", {5.5f, -3});
    // The first hit pays 5, the second 5 and a bonus of 5.
    EXPECT_EQ(tovinHits().tovinScore, 15);
    EXPECT_EQ(text("ExtraPoints"), "5");
    EXPECT_EQ(find("HitPoint")->transform().position().xy(), (Vec2{5.5f, -3}));
}

TEST_F(DuelHits, WinningHitStillDrawsTheWindThenEndsTheDuel) {
    store.write("isWindOn", 1);
    contact(tovinHits(), "MurakBody", {6, -2});
    contact(tovinHits(), "MurakBody", {6, -2});
    // Together with the 4 points of arrow type 3 this gives 11, past the ten needed, which shows
    // that the life bar stops at 0 instead of turning negative.
    tovinHits().tovinPoint = 7;
    power().tovinArrowType = 3;
    // A copy of the generator, taken just before the contact, gives the same next number as the
    // engine's own. Any draw between the copy and the contact would break the match. A draw of 3,
    // for example, means a wind of -5.
    Random expected = engine.random();
    contact(tovinHits(), "MurakBody", {6, -2.5f});
    const int wind = expected.range(0, 16) - 8;
    EXPECT_EQ(ctrl().wind, wind);
    EXPECT_EQ(tovinHits().currentWind, wind);
    EXPECT_EQ(tovinHits().tovinPoint, 11);
    EXPECT_FLOAT_EQ(find("lifebar_murak")->transform().localScale().x, 0);
    EXPECT_TRUE(pause().isPaused);
    EXPECT_EQ(pause().whoWin, "Player1 win");
    // The winning hit holds a moment, the duel already still and the back key ignored, before
    // the game-over panel opens.
    EXPECT_EQ(pause().whereIam, "inGameOverHold");
    EXPECT_FALSE(shown("Button_pause"));
    EXPECT_FALSE(shown("GameoverMenu"));
    EXPECT_TRUE(shown("murakflinch"));
    const long hit = engine.frameCount();
    // The back key arrives during the hold, when neither quit menu may open.
    pointer.next = [](Input& in) { in.back(); };
    frame();
    EXPECT_FALSE(shown("quitButtonMenu"));
    EXPECT_FALSE(shown("GameoverQuitMenu"));
    ASSERT_TRUE(runUntil([&] { return shown("GameoverMenu"); }, int(pause().winHoldSec / kDt) + 2));
    // The panel must not open early. The added 1 allows a single frame of leeway in how the hold
    // is counted.
    EXPECT_GE(double(engine.frameCount() - hit + 1) * kDt, pause().winHoldSec);
    EXPECT_EQ(pause().whereIam, "inGameOverPanel");
    EXPECT_TRUE(shown("GameoverMenu"));
    EXPECT_FALSE(shown("Button_pause"));
    EXPECT_EQ(text("Text_whoWins"), "Player1 win");
    // 5 + (5 + 5) + (625 + 15)
    EXPECT_EQ(text("Text_player1_score"), "655");
    EXPECT_EQ(text("Text_player2_score"), "0");
    EXPECT_FALSE(shown("tovinarrow"));
    // Tovin's player won: the victory tune, not the game-over one.
    EXPECT_EQ(audio.playCount("victory"), 1);
    EXPECT_EQ(audio.playCount("game_over"), 0);
    // The duel stays still from now on.
    const long before = engine.frameCount();
    frames(5);
    // The engine itself goes on running frames; what stands still is the duel, whose turn stays
    // with Tovin.
    EXPECT_EQ(engine.frameCount(), before + 5);
    EXPECT_TRUE(ctrl().tovinTurn);
}

TEST_F(DuelHits, ComputerChoosesPowerArrowsWithTheirOdds) {
    ctrl().tovinTurn = false;
    ctrl().murakTurn = true;
    std::map<int, int> seen;
    const int trials = 6000;
    for (int i = 0; i < trials; ++i) {
        // A chosen power arrow hides its button, so all three are put back to give each trial the
        // same odds.
        for (int b = 1; b <= 3; ++b) find("murakarrowbutton" + std::to_string(b))->setActive(true);
        power().isClicked = false;
        // Calling update directly, without a frame, repeats the choice alone: the computer neither
        // aims nor shoots in between.
        power().update();
        ASSERT_TRUE(power().isClicked);
        const int t = power().murakArrowType;
        seen[t]++;
        if (t > 0) {
            EXPECT_FALSE(find("murakarrowbutton" + std::to_string(t))->activeSelf());
        }
        // Once chosen, nothing more happens this turn.
        power().update();
        ASSERT_EQ(power().murakArrowType, t);
    }
    const double expected[] = {1.0 / 6, 1.0 / 3, 1.0 / 3, 1.0 / 6};
    // With 6000 trials the share for odds of 1/3 has a standard deviation of about 0.006, so 0.025
    // is some four times the expected scatter.
    for (int t = 0; t < 4; ++t) EXPECT_NEAR(seen[t] / double(trials), expected[t], 0.025) << t;
}

TEST_F(DuelHits, UsedUpButtonsGiveNormalArrows) {
    ctrl().tovinTurn = false;
    ctrl().murakTurn = true;
    find("murakarrowbutton2")->setActive(false);
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) {
        find("murakarrowbutton1")->setActive(true);
        find("murakarrowbutton3")->setActive(true);
        power().isClicked = false;
        power().update();
        seen[power().murakArrowType]++;
    }
    EXPECT_EQ(seen[2], 0);
    // The third that would have gone to arrow 2 falls to the normal arrow: 1/6 + 1/3 = 1/2.
    EXPECT_NEAR(seen[0] / 3000.0, 0.5, 0.04);
    for (int b = 1; b <= 3; ++b) find("murakarrowbutton" + std::to_string(b))->setActive(false);
    for (int i = 0; i < 100; ++i) {
        power().isClicked = false;
        power().update();
        ASSERT_EQ(power().murakArrowType, 0);
    }
}

TEST_F(DuelHits, ButtonsWorkOnlyOnTheirSidesTurn) {
    audio.clearEvents();
    // Against the computer Murak's buttons only click.
    press("murakarrowbutton1");
    EXPECT_TRUE(shown("murakarrowbutton1"));
    EXPECT_EQ(power().murakArrowType, 0);
    press("tovinarrowbutton2");
    EXPECT_FALSE(shown("tovinarrowbutton2"));
    EXPECT_EQ(power().tovinArrowType, 2);
    press("tovinarrowbutton3");
    // A second press in the same turn is still accepted and replaces type 2 with type 3.
    EXPECT_EQ(power().tovinArrowType, 3);
    EXPECT_EQ(audio.playCount("click"), 3);
    // On Murak's turn Tovin's buttons only click.
    ctrl().tovinTurn = false;
    ctrl().murakTurn = true;
    press("tovinarrowbutton1");
    EXPECT_TRUE(shown("tovinarrowbutton1"));
    EXPECT_EQ(audio.playCount("click"), 4);
}

TEST_F(DuelHits, FlyingArrowShowsItsTypesLookAndTheTypeResetsAtTheEnd) {
    press("tovinarrowbutton1");
    shoot(150, 200);
    frame();
    EXPECT_EQ(find("tovinarrow")->getComponent<SpriteRenderer>()->image(), "tovin_arrow_power1");
    ASSERT_TRUE(runUntil([&] { return ctrl().murakTurn; }));
    EXPECT_EQ(power().tovinArrowType, 0);
}

TEST_F(DuelHits, RisingTextVanishesAfterItsRise) {
    GameObject& label = *find("HitPoint");
    auto& pop = *label.getComponent<ScorePop>();
    pop.popSpeed = 1;
    pop.upperLimit = 2;
    pop.myScoreY = 0;
    pop.alphaValue = 1;
    pop.posY = -1;
    label.setActive(true);
    int shownFrames = 0;
    double lastAlpha = 1;
    while (label.activeSelf() && shownFrames < 1000) {
        lastAlpha = pop.alphaValue;
        frame();
        ++shownFrames;
        if (label.activeSelf()) {
            // The text is placed before its offset grows, so the offset is already one step of
            // 1/60 ahead of the position seen. After the first frame the text is still at -1.
            EXPECT_NEAR(label.transform().position().y, -1 + pop.myScoreY - kDt, 1e-5);
        }
    }
    // 2 seconds at 60 frames a second, give or take the rounding of the sum.
    EXPECT_GE(shownFrames, 120);
    EXPECT_LE(shownFrames, 121);
    EXPECT_LT(lastAlpha, 0.02);
    // Hiding also puts the offset and alpha back, so the next score starts from the bottom and
    // fully visible.
    EXPECT_DOUBLE_EQ(pop.myScoreY, 0);
    EXPECT_DOUBLE_EQ(pop.alphaValue, 1);
}

TEST_F(DuelHits, RestartedTextRisesAgainFromItsBase) {
    GameObject& label = *find("HitPoint");
    auto& pop = *label.getComponent<ScorePop>();
    pop.popSpeed = 1;
    pop.upperLimit = 2;
    label.setActive(true);
    frames(60);
    // Setting the offset and alpha back halfway through, at 60 of about 120 frames, starts a full
    // new rise. The text is therefore still there 100 frames later, 160 after it first appeared,
    // and gone after 125.
    pop.myScoreY = 0;
    pop.alphaValue = 1;
    frames(100);
    EXPECT_TRUE(label.activeSelf());
    frames(25);
    EXPECT_FALSE(label.activeSelf());
}

TEST_F(DuelHits, EffectPlaysItsFramesOnceAndHides) {
    GameObject& blood = *find("Blood");
    auto& anim = *blood.getComponent<bloodWaterAnim>();
    anim.frameTime = 0.05;
    anim.nosOfsprite = 6;
    std::vector<std::string> images;
    // The second play shows that the effect rewinds itself when it hides and can be used again.
    for (int play = 0; play < 2; ++play) {
        images.clear();
        blood.setActive(true);
        int n = 0;
        while (blood.activeSelf() && n < 100) {
            engine.runFrame(0.025);
            images.push_back(blood.getComponent<SpriteRenderer>()->image());
            ++n;
        }
        // Six frames of 0.05 s: 0.3 s, twelve frames of 0.025 s, each picture for two of them.
        EXPECT_EQ(n, 12);
        for (int i = 0; i < 12; ++i) EXPECT_EQ(images[std::size_t(i)], "blood" + std::to_string(i / 2 + 1)) << i;
        EXPECT_EQ(anim.a, 0);
    }
}

// The field is closed: from anywhere in either zone, in the strongest winds, every shot meets a
// collider and ends within a few seconds, so the turn always passes.
TEST_F(DuelHits, EveryShotEnds) {
    store.write("isDoublePlayer", 1);
    load();
    frame();
    const double xs[] = {0.5, 50, 100, 150, 199.5};
    const double ys[] = {10.5, 80, 150, 220, 289.5};
    for (int wind : {-8, 7}) {
        for (double pull : xs) {
            for (double y : ys) {
                SCOPED_TRACE(std::to_string(wind) + " " + std::to_string(pull) + " " + std::to_string(y));
                // Set again before each shot, so that both archers shoot in the wind under test
                // whatever the last landing left behind.
                ctrl().wind = wind;
                shoot(210 - pull, y);
                ASSERT_TRUE(ctrl().tovinshoot);
                ASSERT_TRUE(runUntil([&] { return ctrl().murakTurn; }, 600));
                ctrl().wind = wind;
                // Murak's zone mirrors Tovin's on a screen 1067 wide: a pull of 50 is x = 160 for
                // Tovin and 907 for Murak.
                shoot(857 + pull, y);
                ASSERT_TRUE(ctrl().murakshoot);
                ASSERT_TRUE(runUntil([&] { return ctrl().tovinTurn; }, 600));
                // Hits pile up over the hundred shots, and ten points would end the duel midway,
                // so both counts return to 0.
                tovinHits().tovinPoint = 0;
                murakHits().murakPoint = 0;
            }
        }
    }
}

// Every start point, heading and body frame of either archer: the arrow never counts its own
// archer's body.
TEST_F(DuelHits, ArrowsNeverHitTheirOwnArcher) {
    store.write("isDoublePlayer", 1);
    load();
    frame();
    for (int k = 0; k < 14; ++k) {
        for (double pull : {3.0, 100.0, 196.0}) {
            // Steps down the zone from 280 for k = 0 to 20 for k = 13.
            const double y = 290 - 20 * k - 10;
            // Tovin has to come first, since the duel opens on his turn and each pass ends by
            // handing the turn back to him.
            for (DuelSide side : {DuelSide::Tovin, DuelSide::Murak}) {
                SCOPED_TRACE(std::to_string(k) + " " + std::to_string(pull));
                const bool tovin = side == DuelSide::Tovin;
                const int before = tovin ? tovinHits().tovinPoint : murakHits().murakPoint;
                shoot(tovin ? 210 - pull : 857 + pull, y);
                ASSERT_TRUE(tovin ? ctrl().tovinshoot : ctrl().murakshoot);
                ASSERT_TRUE(runUntil([&] { return tovin ? ctrl().murakTurn : ctrl().tovinTurn; }));
                const int after = tovin ? tovinHits().tovinPoint : murakHits().murakPoint;
                // Only a body hit adds a point, so a shot that met water, a bank or an edge is not
                // examined. Tovin stands at negative x and Murak at positive x, so the sign of the
                // contact tells whose body was struck.
                if (after > before) {
                    const double x = tovin ? tovinHits().collX : murakHits().collX;
                    EXPECT_TRUE(tovin ? x > 0 : x < 0) << "hit its own archer at x=" << x;
                }
                tovinHits().tovinPoint = 0;
                murakHits().murakPoint = 0;
            }
        }
    }
}

}  // namespace
