#pragma once
// What every game's pause menu does the same way: the pause flag, the play buttons, the pause and
// quit panels and the game-over panel with the question whether to quit from there, a click for
// each button, the pause on a loss of focus, and the back key, which is a table from menu state to
// the button it presses. By default the game is one of this phone's own (a restart loads its
// scene again, leaving goes to the front page, the last question exits the app); the duel's
// QuitAndPause, archery's QuitPauseGameover and the networked duels' NetDuelPause say only what
// differs: their state names, their back-key table and what their game-over panel shows.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "social/ClickSound.h"

namespace tvm {

class AudioSource;
class interstitialAds;

class PauseMenu : public Component {
public:
    /// The menu states of a game on this phone, shared by the duel and archery.
    static constexpr const char* kInPauseMenu = "inPauseMenu";
    static constexpr const char* kInQuitMenu = "inQuitMenu";
    static constexpr const char* kInGameOverPanel = "inGameOverPanel";
    static constexpr const char* kInGameOverQuitMenu = "inGameOverQuitMenu";
    static constexpr const char* kInRateGamePanel = "inRateGamePanel";

    /// The names of the objects a pause menu finds, as the scenes' builders give them.
    struct Names {
        static constexpr const char* kPauseButton = "Button_pause";
        static constexpr const char* kQuitButton = "Button_quit";
        static constexpr const char* kPausePanel = "pauseButtonMenu";
        static constexpr const char* kQuitMenu = "quitButtonMenu";
        static constexpr const char* kGameOverMenu = "GameoverMenu";
        /// The game-over quit question of archery and the networked duels (the duel's is its own).
        static constexpr const char* kGameOverQuitMenu = "GameOverQuitMenu";
        static constexpr const char* kRatePanel = "Panel_RateGame";
        static constexpr const char* kClickSound = ClickSound::kName;
    };

    /// The states the shared operations move between, by the names the game gives them.
    struct States {
        const char* playing;
        const char* paused;
        const char* quitMenu;
        const char* gameOver;
        const char* gameOverQuitMenu;
    };
    /// One row of the back-key table: in state, the back key presses press.
    struct BackKey {
        std::string_view state;
        void (PauseMenu::*press)();
    };
    /// A back-key row for a button of a class derived from PauseMenu.
    template <class Menu>
    static constexpr BackKey backKey(std::string_view state, void (Menu::*press)()) {
        return {state, static_cast<void (PauseMenu::*)()>(press)};
    }
    /// The back key of a game on this phone: from play to the quit question, from there out, from
    /// the game over to its quit question and from there home; it closes the rate prompt.
    static std::vector<BackKey> backKeysOfALocalGame(const States& states);

    /// The game is paused (always, once it is over).
    bool isPaused = false;
    GameObject* pauseButton = nullptr;
    GameObject* quitButton = nullptr;
    GameObject* pauseButtonMenu = nullptr;
    GameObject* quitButtonMenu = nullptr;
    GameObject* gameOverMenu = nullptr;
    GameObject* gameOverQuitMenu = nullptr;
    GameObject* rateGamePanel = nullptr;
    AudioSource* Sound_click = nullptr;
    /// The scene's interstitial controller, asked for an advertisement by the pause button only.
    interstitialAds* interstitial = nullptr;
    /// The game's identifier with the second advertising service (a setting), and its test mode.
    std::string gameId;
    bool testMode = false;

    /// Asks for an interstitial (when the scene has one), pauses and opens the pause panel.
    void pauseButtonPressed();
    /// Closes the pause panel and plays on.
    void resumeButtonPressed();
    /// A fresh game.
    void restartButtonPressed();
    /// Leaves the game.
    void homeButtonPressed();
    /// Asks whether to leave the game (pausing it, unless quitMenuPauses() says not).
    void quitButtonPressed();
    /// Closes the quit question and plays on.
    void quit_no_Pressed();
    /// Leaves the game.
    void quit_yes_Pressed();
    /// Asks, over the game-over panel, whether to quit.
    void gameover_quit_pressed();
    /// Closes that question.
    void gameover_quit_no();
    /// Quits from the game over.
    void gameover_quit_yes();
    /// The back key in a menu state: presses what the table gives that state; false when it gives none.
    bool backKey(const std::string& state);

    /// Finds the menu's objects by name, closes every panel and starts in play.
    void start() override;
    /// A loss of focus pauses the game, without a click or an advertisement, when it is in play.
    void onApplicationFocus(bool gained) override;
    void declareOperations(Operations& ops) override;
    /// Writes isPaused, gameId and testMode.
    void describe(nlohmann::json& out) const override;

protected:
    /// states names the states; backKeys is the back-key table; gameOverQuitMenuName is the scene
    /// object of the game-over quit question; restartScene is loaded by a restart.
    PauseMenu(States states, std::vector<BackKey> backKeys, const char* gameOverQuitMenuName, const char* restartScene);

    /// The menu state now, and a change of it.
    virtual const std::string& state() const = 0;
    virtual void setState(const std::string& state) = 0;
    /// The panel the pause opens.
    virtual GameObject* pausePanel() const { return pauseButtonMenu; }
    /// Called after a pause (paused) or a resume, before the state changes.
    virtual void pauseChanged(bool /*paused*/) {}
    /// Whether the quit question freezes the game.
    virtual bool quitMenuPauses() const { return true; }
    /// Whether losing the app's focus pauses now: in play.
    virtual bool pausesOnFocusLoss() const { return state() == states_.playing; }
    /// What a restart, a way out and the quit from the game over do.
    virtual void restart();
    virtual void leave();
    virtual void quitFromGameOver();

    /// Finds the play buttons, the quit question, the game-over panel and its quit question, and
    /// the click, and starts the video service.
    void findCommon();
    /// Pauses and opens the pause panel.
    void openPause();
    /// Opens the game-over panel: a video when one is ready, the game paused, the play buttons hidden.
    void openGameOver();
    /// Shows the rate prompt over the game over when it is due.
    void offerRating();
    /// Closes the rate prompt.
    void closeRatePanel();
    void click();
    void showPlayButtons(bool on);

    const States states_;

private:
    std::vector<BackKey> backKeys_;
    const char* gameOverQuitMenuName_;
    const char* restartScene_;
};

}  // namespace tvm
