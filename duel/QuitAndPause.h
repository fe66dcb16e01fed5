#pragma once
// The duel's pause flag and its overlay panels: the pause menu, the quit question, the game-over
// panel with both scores and the winner, the question whether to quit the app from there, and
// the rate prompt. The pause button asks for an interstitial, a game over for a video.
// The back key and a loss of focus are routed by the menu state `whereIam`. Every duel behaviour
// stops its frame's work while isPaused is true; it stays true after game over.

#include <string>

#include "platform/core/Component.h"

namespace tvm {

class AudioSource;
class Label;
class interstitialAds;

class QuitAndPause : public Component {
    TVM_COMPONENT(QuitAndPause)
public:
    /// The duel is paused (always, once it is over).
    bool isPaused = false;
    GameObject* pauseButton = nullptr;
    GameObject* quitButton = nullptr;
    GameObject* pauseButtonMenu = nullptr;
    GameObject* quitButtonMenu = nullptr;
    GameObject* gameOverMenu = nullptr;
    GameObject* gameOverQuitMenu = nullptr;
    GameObject* rateGamePanel = nullptr;
    Label* player1_scoreText = nullptr;
    Label* player2_scoreText = nullptr;
    Label* tovinScoreText = nullptr;
    Label* murakScoreText = nullptr;
    Label* whoWins_text = nullptr;
    /// The winner's portrait on the game-over panel, one per archer ("WinnerTovin", "WinnerMurak"),
    /// shown for "Player1 win" and "Player2 win"; the scene may have none.
    GameObject* winnerTovin = nullptr;
    GameObject* winnerMurak = nullptr;
    /// The winner's text, set by the winning arrow before it calls gameover():
    /// "Player1 win" or "Player2 win".
    std::string whoWin;
    /// The menu state: "inTvMGame", "inPauseMenu", "inQuitMenu", "inGameOverHold" (the winning
    /// hit's moment), "inGameOverPanel", "inGameOverQuitMenu" or "inRateGamePanel".
    std::string whereIam;
    AudioSource* Sound_click = nullptr;
    /// The scene's interstitial controller, asked for an advertisement by the pause button only.
    interstitialAds* interstitial = nullptr;
    /// The game's identifier with the second advertising service (a setting), and its test mode.
    std::string gameId;
    bool testMode = false;

    void start() override;
    void update() override;
    void onApplicationFocus(bool gained) override;
    void declareOperations(Operations& ops) override;
    void describe(nlohmann::json& out) const override;

    /// Asks for an interstitial, pauses and opens the pause menu.
    void pauseButtonPressed();
    /// Closes the pause menu and plays on.
    void resumeButtonPressed();
    /// Loads a fresh duel.
    void restartButtonPressed();
    /// Returns to the front page.
    void homeButtonPressed();
    /// Pauses and asks whether to leave the duel.
    void quitButtonPressed();
    /// Closes the quit question and plays on.
    void quit_no_Pressed();
    /// Leaves the duel for the front page.
    void quit_yes_Pressed();
    /// Asks, over the game-over panel, whether to quit the app.
    void gameover_quit_pressed();
    /// Closes that question.
    void gameover_quit_no();
    /// Exits the app.
    void gameover_quit_yes();
    /// Ends the duel: a video when one is ready, then the game-over panel with both scores and
    /// whoWin, and the rate prompt when it is due.
    void gameover();
    /// The winning hit's moment: pauses the duel and hides the play buttons at once, then opens
    /// the game over after winHoldSec. The back key and focus changes do nothing meanwhile.
    void gameoverAfterHold();
    /// Seconds the winning hit holds before the game-over panel; scene data.
    double winHoldSec = 1.4;

private:
    Routine holdThenGameover();
    void click();
    void showPlayButtons(bool on);
};

}  // namespace tvm
