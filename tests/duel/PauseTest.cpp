// The duel's pause, quit and game over: the state table, focus, advertisements and the rate prompt.

#include <tuple>

#include "tests/duel/DuelFixture.h"

#include "frontend/FrontendScenes.h"
#include "platform/ads/ScriptedAdProvider.h"
#include "platform/core/Configuration.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/duel/LocalGameMenus.h"

namespace tvm {
namespace {

// Drives the real duel scene without drawing and checks its menus from the outside: which state
// they are in, which panels show, and what reaches the sound, the settings and the advertisements.
// The fixture loads a duel and runs one frame, then a test sends input through the pointer or
// clicks buttons directly and reads the results back. The provider, the settings store and the
// play counts live across reloads within one test, so tests compare counts with earlier ones and
// rewrite the settings they depend on. The back key's table and the focus checks come from the
// code shared with archery, reached through callbacks.
class DuelPause : public DuelFixture {
protected:
    ScriptedAdProvider ads;
    Configuration config;

    // The configuration and the advertisement provider go in before the load, because the starting
    // scene already uses them: the first test finds "game-7" passed on. The front end's scenes are
    // registered too, so that leaving the duel has a FrontPage to load.
    void SetUp() override {
        DuelFixture::SetUp();
        config.set("ads.videoGameId", "game-7");
        engine.provide<Configuration>(&config);
        engine.provide<AdProvider>(&ads);
        FrontendScenes::registerAll(engine.scenes());
        load();
        frame();
    }
    // The engine belongs to the base fixture and outlives `ads` and `config`, so the scene is
    // unloaded here, while both still exist.
    void TearDown() override { engine.unloadScene(); }

    // Clicks the component itself, so the button's place on the screen plays no part. A failed
    // ASSERT returns from this helper only; the calling test goes on with the failure recorded.
    void tapButton(const char* name) {
        GameObject* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(o->activeInHierarchy()) << name << " is not shown";
        ASSERT_TRUE(o->getComponent<Button>()->click()) << name;
    }
    void back() {
        // The input is queued first, and the frame that follows delivers it.
        pointer.next = [](Input& in) { in.back(); };
        frame();
    }
    void loseFocus() {
        pointer.next = [](Input& in) { in.focus(false); };
        frame();
    }
    void endDuel() {
        // The winner is set before gameover(), which puts that text and the matching portrait on
        // the panel.
        pause().whoWin = "Player1 win";
        pause().gameover();
    }
    int clicks() { return audio.playCount("click"); }
    // The panels that may be shown, in one place for comparisons.
    std::vector<bool> panels() {
        // The order is what the expected vectors rely on: {true, false, ...} is play with its
        // pause button, {false, true, ...} the pause menu alone.
        return {shown("Button_pause"),  shown("pauseButtonMenu"),  shown("quitButtonMenu"),
                shown("GameoverMenu"), shown("GameoverQuitMenu"), shown("Panel_RateGame")};
    }
    // How this game gets into the states its menus share with the other local game's.
    LocalGameMenus::Game menus() {
        // The callbacks hold `this` and the references point at the fixture's members, so the
        // result must not outlive the test. Designated initializers have to keep the order in
        // which Game declares its fields.
        return {
            .engine = engine,
            .audio = audio,
            .store = store,
            .playing = "inTvMGame",
            .scene = "TovinVsMurak",
            .restart = [this] {
                load();
                frame();
                // Keeps the rate prompt away from an ordinary game over; the table's rate row
                // writes 9 afterwards to bring it up.
                store.write("isAlreadyOpen", 1);
            },
            .endGame = [this] { endDuel(); },
            .tap = [this](const char* button) { tapButton(button); },
            .back = [this] { back(); },
            .whereIam = [this] { return pause().whereIam; },
            .isPaused = [this] { return pause().isPaused; },
            .loseFocus = [this] { loseFocus(); },
            .panels = [this] { return panels(); },
        };
    }
};

}  // namespace

TEST_F(DuelPause, StartsPlayingWithOnlyThePlayButtonsAndStartsTheVideoService) {
    EXPECT_EQ(pause().whereIam, "inTvMGame");
    EXPECT_FALSE(pause().isPaused);
    EXPECT_EQ(panels(), (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_TRUE(shown("Button_quit"));
    EXPECT_EQ(ads.videoInitializeCount, 1);
    EXPECT_EQ(ads.videoGameId, "game-7");
    EXPECT_FALSE(ads.videoTestMode);
}

TEST_F(DuelPause, TheBackKeyFollowsTheStateTable) {
    // Rows that end on the front page need no way back, since each row begins with a restart that
    // loads the duel again.
    LocalGameMenus::checkBackKeyTable(menus());
}

TEST_F(DuelPause, OnlyPlayPausesOnAFocusLossWithoutClickOrAdvertisement) {
    const int clicksBefore = clicks();
    const int loadsBefore = ads.loadRequestCount;
    loseFocus();
    EXPECT_EQ(pause().whereIam, "inPauseMenu");
    EXPECT_TRUE(pause().isPaused);
    EXPECT_EQ(panels(), (std::vector<bool>{false, true, false, false, false, false}));
    EXPECT_EQ(clicks(), clicksBefore);
    EXPECT_EQ(ads.loadRequestCount, loadsBefore) << "no advertisement is asked for";
    EXPECT_TRUE(ads.shown.empty());
    pointer.next = [](Input& in) { in.focus(true); };
    frame();
    EXPECT_EQ(pause().whereIam, "inPauseMenu") << "regaining the focus changes nothing";

    // In every other state a focus loss changes nothing.
    LocalGameMenus::checkFocusLossOutsidePlay(menus());
}

TEST_F(DuelPause, OnlyThePauseButtonAsksForAnInterstitial) {
    ads.loadAll();  // the scene's interstitial is loaded
    ASSERT_EQ(ads.newest(Advertisement::Kind::Interstitial)->state(), Advertisement::State::Loaded);
    back();  // quit question
    tapButton("Button_quit_no");
    loseFocus();  // pause menu without an advertisement
    EXPECT_TRUE(ads.shown.empty());
    tapButton("Button_resume");
    tapButton("Button_pause");
    // Has to be an ASSERT: shown.back() below needs an element.
    ASSERT_EQ(ads.shown.size(), 1u) << "the loaded interstitial is shown";
    tapButton("Button_resume");
    // Not loaded now (it was shown): the next pause shows nothing and starts a load.
    const int loads = ads.loadRequestCount;
    // With the shown one closed and outstanding loads failed, the next pause has nothing ready to
    // show.
    ads.close(*ads.shown.back());
    ads.failAll("none");
    tapButton("Button_pause");
    EXPECT_EQ(ads.shown.size(), 1u);
    EXPECT_GT(ads.loadRequestCount, loads);
    EXPECT_TRUE(pause().isPaused) << "the duel pauses whether or not an advertisement shows";
}

TEST_F(DuelPause, TheRatePromptIsDueAfterTheFifthStartUntilRated) {
    struct Case {
        int isAlreadyOpen;
        int isRated;
        bool prompt;
    };
    // The pairs sit on the boundary: 5 starts give no prompt, 6 do, and 6 with isRated at 1 do
    // not.
    for (const Case c : {Case{6, 0, true}, Case{5, 0, false}, Case{40, 0, true}, Case{6, 1, false}}) {
        // Puts both values into one number: 6 and 1 trace as 61, 40 and 0 as 400.
        SCOPED_TRACE(c.isAlreadyOpen * 10 + c.isRated);
        load();
        frame();
        // Written after the load and before the game over, which is when the prompt is decided.
        store.write("isAlreadyOpen", c.isAlreadyOpen);
        store.write("isRated", c.isRated);
        endDuel();
        EXPECT_TRUE(shown("GameoverMenu"));
        EXPECT_EQ(shown("Panel_RateGame"), c.prompt);
        EXPECT_EQ(pause().whereIam, c.prompt ? "inRateGamePanel" : "inGameOverPanel");
        EXPECT_TRUE(pause().isPaused);
    }
    // The prompt's own buttons hide it and leave the state as it is.
    store.write("isRated", 0);
    // Seven is past the limit of five, and isRated had to be cleared because the last case left it
    // at 1; otherwise the button tapped below would not be shown.
    store.write("isAlreadyOpen", 7);
    load();
    frame();
    endDuel();
    tapButton("Button_rate_later");
    EXPECT_FALSE(shown("Panel_RateGame"));
    EXPECT_EQ(pause().whereIam, "inRateGamePanel");
    EXPECT_EQ(store.read("isRated"), 0);
}

TEST_F(DuelPause, GameOverShowsTheVideoWhenReadyAndTheScoresAsTheyStand) {
    find("TovinScore")->getComponent<Label>()->setText("830");
    find("MurakScore")->getComponent<Label>()->setText("675");
    ads.setVideoReady(true);
    store.write("isAlreadyOpen", 1);
    endDuel();
    EXPECT_EQ(ads.videoShowCount, 1);
    EXPECT_EQ(find("Text_player1_score")->getComponent<Label>()->text(), "830");
    EXPECT_EQ(find("Text_player2_score")->getComponent<Label>()->text(), "675");
    EXPECT_EQ(find("Text_whoWins")->getComponent<Label>()->text(), "Player1 win");
    EXPECT_FALSE(shown("Button_pause"));
    EXPECT_FALSE(shown("Button_quit"));
    frames(30);
    EXPECT_TRUE(pause().isPaused) << "the pause stays set after game over";
    // Not ready: nothing is shown.
    load();
    frame();
    endDuel();
    // The count covers the whole test, so a 1 here means the second game over added no showing.
    EXPECT_EQ(ads.videoShowCount, 1);
}

// The game-over panel celebrates the winner with his portrait, and only his.
TEST_F(DuelPause, TheGameOverPanelShowsTheWinnersPortrait) {
    for (auto [who, tovin, murak] : {std::tuple{"Player1 win", true, false}, std::tuple{"Player2 win", false, true}}) {
        SCOPED_TRACE(who);
        // A fresh scene for each winner, so the first one's portrait cannot carry over into the
        // second pass.
        load();
        frame();
        EXPECT_FALSE(shown("WinnerTovin"));
        EXPECT_FALSE(shown("WinnerMurak"));
        pause().whoWin = who;
        pause().gameover();
        EXPECT_EQ(shown("WinnerTovin"), tovin);
        EXPECT_EQ(shown("WinnerMurak"), murak);
    }
}

TEST_F(DuelPause, RestartGivesAFreshDuelAndHomeCountsAFrontPageStart) {
    // Leaves the duel changed, so that the checks after the restart tell a new duel from the old
    // one; the scene's name is the same in both.
    shoot(150, 200);
    tapButton("Button_pause");
    tapButton("Button_restart");
    frame();
    EXPECT_EQ(engine.scene().name(), "TovinVsMurak");
    frame();
    EXPECT_FALSE(pause().isPaused);
    EXPECT_EQ(pause().whereIam, "inTvMGame");
    EXPECT_FALSE(ctrl().tovinshoot);
    EXPECT_TRUE(ctrl().tovinTurn);
    EXPECT_TRUE(shown("tovinidle"));

    store.write("isAlreadyOpen", 3);
    tapButton("Button_pause");
    tapButton("Button_home");
    // The load happens at the end of the first frame, and the second runs the front page, by which
    // time the count has gone from 3 to 4.
    frames(2);
    EXPECT_EQ(engine.scene().name(), "FrontPage");
    EXPECT_EQ(store.read("isAlreadyOpen"), 4);

    // The game-over quit question's yes exits the app.
    load();
    frame();
    endDuel();
    tapButton("Button_gameover_quit");
    tapButton("Button_gameover_quit_yes");
    // The yes button asks the engine to quit, whereas the back key in this same question leads to
    // the front page.
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace tvm
