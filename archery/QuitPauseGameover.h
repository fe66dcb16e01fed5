#pragma once
// The archery game's pause flag and its overlay panels: the pause menu, the question whether to
// leave the game, the game-over panel with the score and the stored high score, the question
// whether to quit the app from there, and the rate prompt. The pause button asks for an
// interstitial, the game over for a video. The back key and a loss of focus are routed by the
// menu state `whereIam`.
//
// The game over is only requested by the arrow's landing (isGameoverTriggered); it is shown in the
// first frame in which no weapon holds it back (canGameOver), so a weapon released just before the
// last arrow landed plays out first. Every archery behaviour except the flying arrow and an
// active weapon stands still while isPaused is true; it stays true after game over.

#include <string>

#include "platform/core/Component.h"

namespace tvm {

class AudioSource;
class Label;
class interstitialAds;

class QuitPauseGameover : public Component {
    TVM_COMPONENT(QuitPauseGameover)
public:
    /// The game is paused (always, once it is over).
    bool isPaused = false;
    /// The end of the game was requested and is not shown yet.
    bool isGameoverTriggered = false;
    /// No weapon holds the game over back. Weapons change it only through weaponStarted() and
    /// weaponEnded(), which count them, so it reads true again only when the last of two
    /// overlapping weapons ends.
    bool canGameOver = true;
    GameObject* pauseButton = nullptr;
    GameObject* quitButton = nullptr;
    GameObject* pauseButtonMenu = nullptr;
    GameObject* quitButtonMenu = nullptr;
    GameObject* gameOverMenu = nullptr;
    GameObject* gameoverQuitMenu = nullptr;
    GameObject* rateGamePanel = nullptr;
    Label* gameover_scoreText = nullptr;
    Label* gameover_highScoreText = nullptr;
    /// The mark on the game-over panel that this game raised the best score ("NewBestMark"); the
    /// scene may have none.
    GameObject* newBestMark = nullptr;
    /// The best score when the game began.
    int bestAtStart = 0;
    Label* tovinScoreText = nullptr;
    /// The menu state: "inArcheryGame", "inPauseMenu", "inQuitMenu", "inGameOverPanel",
    /// "inGameOverQuitMenu" or "inRateGamePanel".
    std::string whereIam;
    /// The scene's interstitial controller, asked for an advertisement by the pause button only.
    interstitialAds* interstitial = nullptr;
    /// The game's identifier with the second advertising service (a setting), and its test mode.
    std::string gameId;
    bool testMode = false;
    AudioSource* Sound_click = nullptr;
    AudioSource* Sound_gameOver = nullptr;

    void start() override;
    void update() override;
    void onApplicationFocus(bool gained) override;
    void declareOperations(Operations& ops) override;
    void describe(nlohmann::json& out) const override;

    /// Asks for an interstitial, pauses and opens the pause menu.
    void pauseButtonPressed();
    /// Closes the pause menu and plays on.
    void resumeButtonPressed();
    /// Loads a fresh game.
    void restartButtonPressed();
    /// Returns to the front page.
    void homeButtonPressed();
    /// Pauses and asks whether to leave the game.
    void quitButtonPressed();
    /// Closes the quit question and plays on.
    void quit_no_Pressed();
    /// Leaves the game for the front page.
    void quit_yes_Pressed();
    /// Asks, over the game-over panel, whether to quit the app.
    void gameover_quit_pressed();
    /// Closes that question.
    void gameover_quit_no();
    /// Exits the app.
    void gameover_quit_yes();
    /// Ends the game: a video when one is ready, then the game-over panel with the score and the
    /// stored high score, and the rate prompt when it is due.
    void gameover();
    /// A weapon has started: the game over waits for it.
    void weaponStarted();
    /// A weapon has ended: the game over may come once no other weapon is active.
    void weaponEnded();

private:
    int activeWeapons_ = 0;
    void click();
    void showPlayButtons(bool on);
};

}  // namespace tvm
