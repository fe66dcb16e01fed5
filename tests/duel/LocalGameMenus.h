#pragma once
// What the menus of a local game do alike in the duel and archery, checked once for both: the
// back key's table (from each state the game can be in, where the back key takes it, whether it
// clicks, and which scene it loads) and a focus loss outside play. Each game says only how it gets
// into its states.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/settings/SettingsStore.h"
#include "tests/duel/SceneLookups.h"

namespace tvm {

struct LocalGameMenus {
    struct Game {
        Engine& engine;
        NullAudioBackend& audio;
        SettingsStore& store;
        /// The state of play ("inTvMGame", "inArcheryGame") and the game's scene.
        const char* playing;
        const char* scene;
        /// A fresh game in play, with the rate prompt not yet due.
        std::function<void()> restart;
        /// The game ends as its rules end it.
        std::function<void()> endGame;
        /// Taps a shown button; one frame with the back key.
        std::function<void(const char*)> tap;
        std::function<void()> back;
        /// The menu's state (whereIam) and whether the game is paused.
        std::function<std::string()> whereIam;
        std::function<bool()> isPaused;
        /// A frame in which the window loses the focus, and which of the game's panels show.
        std::function<void()> loseFocus;
        std::function<std::vector<bool>()> panels;
    };

    /// Goes through every row: restarts, enters the row's state, presses the back key, checks.
    static void checkBackKeyTable(const Game& g) {
        struct Step {
            std::function<void()> before;  // puts the game in the state
            const char* whereIam;
            const char* afterBack;  // state after the back key, when it loads no scene
            const char* loads;      // scene asked for, or ""
            bool clicks;
        };
        const Step steps[] = {
            {[] {}, g.playing, "inQuitMenu", "", true},
            {[&] { g.tap("Button_quit"); }, "inQuitMenu", "", "FrontPage", true},
            {[&] { g.tap("Button_pause"); }, "inPauseMenu", "inPauseMenu", "", false},
            {[&] { g.endGame(); }, "inGameOverPanel", "inGameOverQuitMenu", "", true},
            {[&] {
                 g.endGame();
                 g.tap("Button_gameover_quit");
             },
             "inGameOverQuitMenu", "", "FrontPage", true},
            {[&] {
                 g.store.write("isAlreadyOpen", 9);
                 g.endGame();
             },
             "inRateGamePanel", "inGameOverPanel", "", false},
        };
        const auto clicks = [&] { return g.audio.playCount("click"); };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.whereIam);
            g.restart();
            s.before();
            ASSERT_EQ(g.whereIam(), s.whereIam);
            const int before = clicks();
            g.back();
            EXPECT_EQ(g.engine.pendingScene(), "") << "a load happens at the end of the frame";
            const std::string expected = *s.loads ? s.loads : g.scene;
            EXPECT_EQ(g.engine.scene().name(), expected);
            // Another scene than the table says: that is this step's one failure; the next starts afresh.
            if (g.engine.scene().name() != expected) continue;
            if (!*s.loads) {
                EXPECT_EQ(g.whereIam(), s.afterBack);
            }
            EXPECT_EQ(clicks() > before, s.clicks);
            if (std::string(s.whereIam) == "inRateGamePanel") {
                EXPECT_FALSE(shownIn(g.engine.scene(), "Panel_RateGame"));
            }
            if (std::string(s.whereIam) == g.playing && !*s.loads) {
                EXPECT_TRUE(g.isPaused());
                EXPECT_TRUE(shownIn(g.engine.scene(), "quitButtonMenu"));
            }
        }
    }

    /// In the quit question, the game over and its quit question, a focus loss changes nothing.
    static void checkFocusLossOutsidePlay(const Game& g) {
        const std::function<void()> states[] = {
            [&] { g.tap("Button_quit"); },
            [&] { g.endGame(); },
            [&] {
                g.endGame();
                g.tap("Button_gameover_quit");
            },
        };
        for (const auto& enter : states) {
            g.restart();
            enter();
            const std::string where = g.whereIam();
            const auto before = g.panels();
            g.loseFocus();
            EXPECT_EQ(g.whereIam(), where);
            EXPECT_EQ(g.panels(), before) << where;
        }
    }
};

}  // namespace tvm
