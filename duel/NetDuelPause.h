#pragma once
// Pause, quit and game over of a networked duel. A pause on one phone freezes both (the message
// layer tells the other); a restart on either phone starts a new duel on both in place, and duels
// form a series with a win count per archer. Every way out of a connected game goes through the
// connection controller's leave.

#include <string>

#include "platform/core/Component.h"

namespace tvm {

class AudioSource;
class Label;
class NetDuelConnection;
class NetDuelVariables;

class NetDuelPause : public Component {
public:
    /// Shown on the other-paused panel while this phone leaves from there.
    static constexpr const char* kLeavingText = "Leaving... Please wait.";

    /// Freezes the duel controller and the power arrows; true until the duel starts.
    bool isPaused = true;
    GameObject* pauseButton = nullptr;
    GameObject* quitButton = nullptr;
    GameObject* quitButtonMenu = nullptr;
    GameObject* resumePanel = nullptr;
    GameObject* gameOverMenu = nullptr;
    GameObject* gameoverQuitMenu = nullptr;
    GameObject* otherPlayerPauseQuitMenu = nullptr;
    /// The other-paused panel's text; when set, it says so while this phone leaves from there.
    Label* otherPlayerPausedText = nullptr;
    GameObject* tovinlifeBar = nullptr;
    GameObject* muraklifeBar = nullptr;
    GameObject* indicationArrow = nullptr;
    Label* player1_scoreText = nullptr;
    Label* player2_scoreText = nullptr;
    Label* tovinScoreText = nullptr;
    Label* murakScoreText = nullptr;
    Label* player1Tournament_text = nullptr;
    Label* player2Tournament_text = nullptr;
    Label* whoWins_text = nullptr;
    /// The winner line, set by the controller before it calls gameover().
    std::string whoWin;
    Label* player1Name = nullptr;
    Label* player2Name = nullptr;
    NetDuelConnection* connection = nullptr;
    NetDuelVariables* variableScript = nullptr;
    std::string gameId;
    bool testMode = false;
    AudioSource* Sound_click = nullptr;
    AudioSource* Sound_gameOver = nullptr;

    /// The pause of this phone, seen on both; the resume of it.
    void pauseButtonPressed();
    void resumeButtonPressed();
    /// The in-game quit confirmation of this phone only; leaving, and playing on.
    void quitButtonPressed();
    void quit_yes_Pressed();
    void quit_no_Pressed();
    /// Leaving from the game-over menu or the pause panel.
    void homeButtonPressed();
    /// A new duel on both phones.
    void restartButtonPressed();
    /// The quit confirmation of the panel that reports the other player's pause.
    void button_otherPausePanel_quit();
    void button_otherPausePanelQuit_yes();
    void button_otherPausePanelQuit_no();
    /// The game-over quit confirmation; yes leaves and exits the app.
    void gameover_quit_pressed();
    void gameover_quit_yes();
    void gameover_quit_no();
    /// A new duel of the series, in place, on this phone.
    void restartFunction();
    /// Ends the duel: the game-over menu with names, scores, win counts and the winner.
    void gameover();
    /// The back key in one of the duel's menu states; false for any other state.
    bool backKey(const std::string& state);

    void start() override;
    void onApplicationFocus(bool gained) override;
    void declareOperations(Operations& ops) override;
    void describe(nlohmann::json& out) const override;

protected:
    NetDuelPause() = default;

    /// Whether the in-game quit confirmation freezes the duel on this phone.
    virtual bool quitMenuPauses() const { return true; }
    /// Whether losing the app's focus pauses now (in the duel itself).
    virtual bool pausesOnFocusLoss() const;
    void click();

private:
    void pause(bool withClick);
    void showPlayButtons(bool on);
    void setWhereIam(const std::string& state);
};

}  // namespace tvm
