// The archery game's pause, quit and game over: the state table, focus, the held-back game over,
// advertisements and the rate prompt.

#include "archery/WeaponCatalogue.h"
#include "archery/Weapon_generate.h"
#include "platform/ads/ScriptedAdProvider.h"
#include "platform/core/Configuration.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "tests/archery/ArcheryFixture.h"
#include "tests/duel/LocalGameMenus.h"

using namespace tvm;

namespace {

// Plays the archery scene through taps, the back key, focus events and plain frames, then checks
// what the pause component, the panels, the sounds, the store and the scripted advertisements show
// afterwards. A game over is never called directly: a test raises isGameoverTriggered and runs a
// frame, and the game acts on it once canGameOver allows. Scores are set as label text and the
// best score through the store, so a test can stage an ending without playing up to it. The order
// of a store write and load() matters, because some values are taken when the scene loads and
// others when the game ends. The last tests read the log instead, for objects that components
// failed to find.
class ArcheryPause : public ArcheryFixture {
protected:
    ScriptedAdProvider ads;
    Configuration config;

    // The configuration and the advertisement provider must be in the engine before load(),
    // because loading the scene is what starts the video service with the configured game id.
    void SetUp() override {
        ArcheryFixture::SetUp();
        config.set("ads.videoGameId", "game-7");
        engine.provide<Configuration>(&config);
        engine.provide<AdProvider>(&ads);
        load();
    }

    // The asserts end this helper but not the test that called it, so a missing or hidden button
    // is reported by name and the test then runs on.
    void tapButton(const char* name) {
        GameObject* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(o->activeInHierarchy()) << name << " is not shown";
        ASSERT_TRUE(o->getComponent<Button>()->click()) << name;
    }
    void loseFocus() {
        input([](Input& in) { in.focus(false); });
    }
    // The last arrow has landed: the arrow's handling asks for the game over.
    void endGame() {
        // The flag is only a request. The frame after it lets the game see it, and with
        // canGameOver false the panel stays hidden.
        pause().isGameoverTriggered = true;
        frame();
    }
    int clicks() { return audio.playCount("click"); }
    // The order here is the order of every expected list in the tests: the two play buttons, their
    // two menus, the game-over panel, its quit menu, the rate prompt. Plain play is therefore
    // true, true and five times false.
    std::vector<bool> panels() {
        return {shown("Button_pause"), shown("Button_quit"),      shown("pauseButtonMenu"), shown("quitButtonMenu"),
                shown("GameoverMenu"), shown("GameOverQuitMenu"), shown("Panel_RateGame")};
    }
    // How this game gets into the states its menus share with the other local game's.
    LocalGameMenus::Game menus() {
        // The functions below capture this fixture, so the returned value must not be used after
        // the test has ended.
        return {
            .engine = engine,
            .audio = audio,
            .store = store,
            .playing = "inArcheryGame",
            .scene = "Archery",
            .restart = [this] {
                // A low start count keeps the rate prompt away, so a game over in the shared
                // checks stops at the game-over panel.
                store.write("isAlreadyOpen", 1);
                load();
            },
            .endGame = [this] { endGame(); },
            .tap = [this](const char* button) { tapButton(button); },
            .back = [this] { back(); },
            .whereIam = [this] { return pause().whereIam; },
            .isPaused = [this] { return pause().isPaused; },
            .loseFocus = [this] { loseFocus(); },
            .panels = [this] { return panels(); },
        };
    }
};

TEST_F(ArcheryPause, StartsPlayingWithOnlyThePlayButtonsAndStartsTheVideoService) {
    EXPECT_EQ(pause().whereIam, "inArcheryGame");
    EXPECT_FALSE(pause().isPaused);
    EXPECT_TRUE(pause().canGameOver);
    EXPECT_FALSE(pause().isGameoverTriggered);
    EXPECT_EQ(panels(), (std::vector<bool>{true, true, false, false, false, false, false}));
    EXPECT_EQ(ads.videoInitializeCount, 1);
    EXPECT_EQ(ads.videoGameId, "game-7");
    EXPECT_FALSE(ads.videoTestMode);
}

TEST_F(ArcheryPause, TheButtonsOpenAndCloseTheirPanels) {
    tapButton("Button_pause");
    EXPECT_EQ(pause().whereIam, "inPauseMenu");
    EXPECT_TRUE(pause().isPaused);
    EXPECT_EQ(panels(), (std::vector<bool>{false, false, true, false, false, false, false}));
    tapButton("Button_resume");
    EXPECT_EQ(pause().whereIam, "inArcheryGame");
    EXPECT_FALSE(pause().isPaused);
    tapButton("Button_quit");
    EXPECT_EQ(pause().whereIam, "inQuitMenu");
    EXPECT_EQ(panels(), (std::vector<bool>{false, false, false, true, false, false, false}));
    tapButton("Button_quit_no");
    EXPECT_EQ(panels(), (std::vector<bool>{true, true, false, false, false, false, false}));
    // Pause, resume, quit and no are four taps, hence four clicks.
    EXPECT_EQ(clicks(), 4) << "every button clicks";
}

TEST_F(ArcheryPause, TheBackKeyFollowsTheStateTable) {
    LocalGameMenus::checkBackKeyTable(menus());
}

TEST_F(ArcheryPause, OnlyPlayPausesOnAFocusLossWithoutClickOrAdvertisement) {
    // Requests made while the scene loaded are not at issue, so the count is compared with this
    // starting value and not with zero.
    const int loadsBefore = ads.loadRequestCount;
    loseFocus();
    EXPECT_EQ(pause().whereIam, "inPauseMenu");
    EXPECT_TRUE(pause().isPaused);
    EXPECT_EQ(panels(), (std::vector<bool>{false, false, true, false, false, false, false}));
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(ads.loadRequestCount, loadsBefore);
    EXPECT_TRUE(ads.shown.empty());
    input([](Input& in) { in.focus(true); });
    EXPECT_EQ(pause().whereIam, "inPauseMenu") << "regaining the focus changes nothing";

    // In every other state a focus loss changes nothing.
    LocalGameMenus::checkFocusLossOutsidePlay(menus());
}

TEST_F(ArcheryPause, OnlyThePauseButtonAsksForAnInterstitial) {
    // With an advertisement ready, an empty shown list proves that nothing asked for one. Without
    // this it could also mean that none was loaded.
    ads.loadAll();
    // From play the back key opens the quit menu, which the next tap closes. The focus loss then
    // opens the pause menu without its button, so both routes are covered before the button itself
    // is tried.
    back();
    tapButton("Button_quit_no");
    loseFocus();
    EXPECT_TRUE(ads.shown.empty());
    tapButton("Button_resume");
    tapButton("Button_pause");
    EXPECT_EQ(ads.shown.size(), 1u) << "the loaded interstitial is shown";
    EXPECT_TRUE(pause().isPaused);
}

TEST_F(ArcheryPause, AWeaponHoldsTheGameOverBackUntilTheFrameItEnds) {
    // 700 already beats the stored 650 when the game over is requested. The later change to 900
    // shows that the score is read when the panel opens, not when the request is made.
    find("TovinScore")->getComponent<Label>()->setText("700");
    store.write("Arch_highScore", 650);
    ads.setVideoReady(true);
    pause().canGameOver = false;  // a weapon is active
    pause().isGameoverTriggered = true;
    frames(120);
    EXPECT_FALSE(shown("GameoverMenu"));
    EXPECT_FALSE(pause().isPaused);
    EXPECT_EQ(audio.playCount("game_over"), 0);
    EXPECT_EQ(ads.videoShowCount, 0);
    find("TovinScore")->getComponent<Label>()->setText("900");  // the weapon scored meanwhile
    pause().canGameOver = true;                                 // the weapon ends
    frame();
    EXPECT_TRUE(shown("GameoverMenu"));
    EXPECT_FALSE(pause().isGameoverTriggered);
    EXPECT_TRUE(pause().isPaused);
    EXPECT_EQ(pause().whereIam, "inGameOverPanel");
    EXPECT_EQ(audio.playCount("game_over"), 1);
    EXPECT_EQ(ads.videoShowCount, 1);
    EXPECT_EQ(text("Text_score"), "900");
    EXPECT_EQ(text("Text_highScore"), "900") << "the weapon's points raise the best score too";
    EXPECT_EQ(store.read("Arch_highScore"), 900);
    EXPECT_FALSE(shown("Button_pause"));
    // More frames show that the request was used up: were the flag still set, the sound would play
    // again.
    frames(10);
    EXPECT_EQ(audio.playCount("game_over"), 1) << "shown once";
}

// The panel's best score is never below its score; a lower score leaves the stored one unwritten.
TEST_F(ArcheryPause, TheGameOverPanelsBestScoreIsNeverBelowItsScore) {
    struct Case {
        std::string score;
        int stored, best;
        bool written;
    };
    // 900 over 650 raises the best to 900 and writes it, and 900 over 5000 leaves 5000. The equal
    // case, 900 over 900, must not write either, so the comparison is strict.
    for (const Case& c : {Case{"900", 650, 900, true}, Case{"900", 5000, 5000, false}, Case{"900", 900, 900, false}}) {
        SCOPED_TRACE(c.score + " over " + std::to_string(c.stored));
        load();
        store.write("Arch_highScore", c.stored);
        // The line above is itself a write to this key. Without clearing the record, each case
        // would count as written.
        store.writes.clear();
        find("TovinScore")->getComponent<Label>()->setText(c.score);
        endGame();
        ASSERT_TRUE(shown("GameoverMenu"));
        EXPECT_EQ(text("Text_score"), c.score);
        EXPECT_EQ(text("Text_highScore"), std::to_string(c.best));
        EXPECT_EQ(store.read("Arch_highScore"), c.best);
        EXPECT_EQ(store.writes.count("Arch_highScore") > 0, c.written);
    }
}

// The game-over panel marks a best score that this game raised, whether the landing or the game
// over wrote it, and only then.
TEST_F(ArcheryPause, TheGameOverMarksABestScoreThisGameRaised) {
    struct Case {
        std::string score;
        int before, duringGame;  // the best when the game began, and what the landing wrote (0: nothing)
        bool marked;
    };
    // In the second case the landing has already stored 900, so at the game over score and best
    // are equal. Only the 650 from the start of the game tells that the best was raised. A score
    // of 0 over 0 raises nothing.
    for (const Case& c : {Case{"900", 650, 0, true}, Case{"900", 650, 900, true}, Case{"900", 900, 0, false},
                          Case{"900", 5000, 0, false}, Case{"0", 0, 0, false}}) {
        SCOPED_TRACE(c.score + " over " + std::to_string(c.before));
        // Written before load(), unlike in the test above, because the best at the start of the
        // game is what the mark is judged against.
        store.write("Arch_highScore", c.before);
        load();
        EXPECT_FALSE(shown("NewBestMark"));
        if (c.duringGame) store.write("Arch_highScore", c.duringGame);
        find("TovinScore")->getComponent<Label>()->setText(c.score);
        endGame();
        ASSERT_TRUE(shown("GameoverMenu"));
        EXPECT_EQ(shown("NewBestMark"), c.marked);
    }
}

TEST_F(ArcheryPause, AGameOverRequestedInAMenuStillComesOverIt) {
    tapButton("Button_pause");
    // The game is paused here, so this also shows that a pause does not hold the request back as a
    // weapon does.
    endGame();
    EXPECT_TRUE(shown("GameoverMenu"));
    EXPECT_TRUE(shown("pauseButtonMenu"));
    EXPECT_EQ(pause().whereIam, "inGameOverPanel");
}

TEST_F(ArcheryPause, TheRatePromptIsDueAfterTheFifthStartUntilRated) {
    struct Case {
        int isAlreadyOpen, isRated;
        bool prompt;
    };
    // The prompt needs a count above five and no rating: 6 unrated shows it, 5 is one start short,
    // and 6 already rated stays quiet.
    for (const Case c : {Case{6, 0, true}, Case{5, 0, false}, Case{6, 1, false}}) {
        // The two values are joined into one number for the failure message: 60, 50 and 61.
        SCOPED_TRACE(c.isAlreadyOpen * 10 + c.isRated);
        load();
        // Both values are written after load(), so the prompt has to be decided from the store at
        // the game over and not from values kept at the start.
        store.write("isAlreadyOpen", c.isAlreadyOpen);
        store.write("isRated", c.isRated);
        endGame();
        EXPECT_TRUE(shown("GameoverMenu"));
        EXPECT_EQ(shown("Panel_RateGame"), c.prompt);
        EXPECT_EQ(pause().whereIam, c.prompt ? "inRateGamePanel" : "inGameOverPanel");
    }
}

TEST_F(ArcheryPause, ARestartIsAFreshGameThatKeepsTheCoins) {
    // Without a shot first, the checks on no_of_arrow and tovinshoot would pass even if the
    // restart reset nothing.
    shoot(100, 180);
    store.write("myCoin", 130);
    tapButton("Button_pause");
    tapButton("Button_restart");
    frame();
    EXPECT_EQ(engine.scene().name(), "Archery");
    EXPECT_EQ(ctrl().no_of_arrow, 25);
    EXPECT_FALSE(ctrl().tovinshoot);
    EXPECT_FALSE(pause().isPaused);
    // The coins live in the store and not in the scene, so a new scene must leave them alone.
    EXPECT_EQ(store.read("myCoin"), 130);
    EXPECT_EQ(text("TovinScore"), "0");
}

}  // namespace

namespace tvm {
namespace {

// Uses the plain fixture, so the tests can begin capturing the log before they load the scene
// themselves.
class ArcheryLookups : public ArcheryFixture {};

TEST_F(ArcheryLookups, TheSceneHasEveryObjectItsComponentsRequire) {
    // Must exist before load(), or messages logged during the load would be missed. A failed
    // lookup is only logged, so the log is where it shows.
    LogCapture log;
    load();
    // An object's start can come in the frame after it is made, so lookups done there need frames
    // to run.
    frames(2);
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("found no"), std::string::npos) << line;
}

// What starts only in play finds its objects too: the devils as they come up and die, the icons
// as they rise, every weapon as it is released, and the points and coins a kill shows.
TEST_F(ArcheryLookups, PlayAndEveryWeaponFindWhatTheyRequire) {
    // Every weapon is owned before load(), because the launcher gathers the owned ones into its
    // list from these levels.
    for (const WeaponCatalogue::Weapon& w : WeaponCatalogue::kWeapons)
        store.write(WeaponCatalogue::levelKey(w.number), 1);
    LogCapture log;
    load();
    // The launcher sends an icon after a minute of play, so 62 seconds take in the devils and at
    // least one icon's rise.
    frames(int(62 / kDt));
    // The templates are copied and switched on just as a shot icon does it. Most weapons last far
    // longer than the three seconds given here, so their copies overlap, which does no harm when
    // only lookups are checked.
    for (GameObject* weapon : engine.scene().findComponent<Weapon_generate>()->weapons) {
        engine.scene().instantiate(*weapon).setActive(true);
        frames(int(3 / kDt));
    }
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("found no"), std::string::npos) << line;
}

}  // namespace
}  // namespace tvm
