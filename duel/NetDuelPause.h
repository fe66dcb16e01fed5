#pragma once
// The pause menu of a networked duel (see PauseMenu). A pause on one phone freezes both (the
// message layer tells the other); a restart on either phone starts a new duel on both in place,
// and duels form a series with a win count per archer. Every way out of a connected game goes
// through the connection controller's leave. Its menu state lives in the connection controller.

#include <string>

#include "duel/PauseMenu.h"

namespace tvm {

class AudioSource;
class Label;
class NetDuelConnection;
class NetDuelVariables;

class NetDuelPause : public PauseMenu {
public:
    /// Shown on the other-paused panel while this phone leaves from there.
    static constexpr const char* kLeavingText = "Leaving... Please wait.";
    /// The networked duel's menu states.
    static constexpr const char* kInGame = "inGame";
    static constexpr const char* kInPauseState = "inPauseState";
    static constexpr const char* kInQuitMenuInGame = "inQuitMenuInGame";
    static constexpr const char* kInGameOver = "inGameOver";
    static constexpr const char* kInOppositePlayerPausePanel = "inOppositePlayerPausePanel";
    static constexpr const char* kInOtherPausePanelQuitMenu = "inOtherPausePanelQuitMenu";

    /// The name of the pause panel of this phone, as the builder gives it.
    static constexpr const char* kResumePanel = "ResumePanel";

    /// The pause panel of this phone.
    GameObject* resumePanel = nullptr;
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
    AudioSource* Sound_gameOver = nullptr;

    /// The quit confirmation of the panel that reports the other player's pause.
    void button_otherPausePanel_quit();
    void button_otherPausePanelQuit_yes();
    void button_otherPausePanelQuit_no();
    /// A new duel of the series, in place, on this phone.
    void restartFunction();
    /// Ends the duel: the game-over menu with names, scores, win counts and the winner.
    void gameover();

    /// Finds the menu's objects; the duel starts paused, until the connection starts it.
    void start() override;
    void declareOperations(Operations& ops) override;
    void describe(nlohmann::json& out) const override;

protected:
    NetDuelPause();

    const std::string& state() const override;
    void setState(const std::string& state) override;
    GameObject* pausePanel() const override { return resumePanel; }
    /// Tells the other phone of this phone's pause or resume.
    void pauseChanged(bool paused) override;
    /// A restart asks both phones for a new duel; the ways out leave through the connection.
    void restart() override;
    void leave() override;
    void quitFromGameOver() override;
};

}  // namespace tvm
