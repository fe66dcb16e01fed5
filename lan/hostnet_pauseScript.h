#pragma once
// Pause, quit and game over of the local-network duel. A pause on one phone freezes both (the
// message layer tells the other); the quit confirmation freezes only this phone; a restart on
// either phone starts a new duel on both in place, and duels form a series with a win count per
// archer. Every way out of a connected game goes through the leave sequence.

#include <string>

#include "platform/core/Component.h"

namespace tvm {

class AudioSource;
class Label;
class hostnet_sendVariable;
class myHostnetScript;
class netDiscovery;

class hostnet_pauseScript : public Component {
    TVM_COMPONENT_UNIQUE(hostnet_pauseScript)
public:
    /// Freezes the duel controller and the power arrows; true until the duel starts.
    bool isPaused = true;
    GameObject* pauseButton = nullptr;
    GameObject* quitButton = nullptr;
    GameObject* quitButtonMenu = nullptr;
    GameObject* resumePanel = nullptr;
    GameObject* gameOverMenu = nullptr;
    GameObject* gameoverQuitMenu = nullptr;
    GameObject* otherPlayerPauseQuitMenu = nullptr;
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
    myHostnetScript* MyHostnetScript = nullptr;
    netDiscovery* myDiscoveryCode = nullptr;
    hostnet_sendVariable* variableScript = nullptr;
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

    void start() override;
    void onApplicationFocus(bool gained) override;
    void declareOperations(Operations& ops) override;
    void describe(nlohmann::json& out) const override;

private:
    void click();
    void pause(bool withClick);
    void showPlayButtons(bool on);
    void setWhereIam(const std::string& state);
};

}  // namespace tvm
