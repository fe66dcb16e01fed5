#pragma once
// The duel's pause menu (see PauseMenu): its game-over panel shows both scores and the winner,
// after the winning hit has held for a moment. Every duel behaviour stops its frame's work while
// isPaused is true; it stays true after game over.

#include <string>

#include "duel/PauseMenu.h"

namespace tvm {

class Label;

class QuitAndPause : public PauseMenu {
    TVM_COMPONENT(QuitAndPause)
public:
    /// The duel's own menu states; the others are PauseMenu's.
    static constexpr const char* kInTvMGame = "inTvMGame";
    static constexpr const char* kInGameOverHold = "inGameOverHold";  // the winning hit's moment
    /// The duel's game-over quit question (see PauseMenu::Names for the others).
    static constexpr const char* kGameOverQuitMenu = "GameoverQuitMenu";

    QuitAndPause();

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
    /// The menu state: kInTvMGame, kInGameOverHold or one of PauseMenu's.
    std::string whereIam;

    void start() override;
    /// The back key, by the menu state.
    void update() override;
    void describe(nlohmann::json& out) const override;

    /// Ends the duel: a video when one is ready, then the game-over panel with both scores and
    /// whoWin, and the rate prompt when it is due.
    void gameover();
    /// The winning hit's moment: pauses the duel and hides the play buttons at once, then opens
    /// the game over after winHoldSec. The back key and focus changes do nothing meanwhile.
    void gameoverAfterHold();
    /// Seconds the winning hit holds before the game-over panel; scene data.
    double winHoldSec = 1.4;

protected:
    const std::string& state() const override { return whereIam; }
    void setState(const std::string& state) override { whereIam = state; }

private:
    Routine holdThenGameover();
};

}  // namespace tvm
