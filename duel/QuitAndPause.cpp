/*
 * Fills the shared pause menu with the duel's state names and result panel. A win normally enters
 * through gameoverAfterHold(), which freezes play and waits before gameover() shows the result;
 * whoWin must be set by then. whereIam holds the state that both the back key and the focus check
 * read.
 */
#include "duel/QuitAndPause.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/ui/Label.h"

namespace tvm {
namespace {

// The values are matched by position, so their order must follow the fields of States.
constexpr PauseMenu::States kStates{QuitAndPause::kInTvMGame, PauseMenu::kInPauseMenu, PauseMenu::kInQuitMenu,
                                    PauseMenu::kInGameOverPanel, PauseMenu::kInGameOverQuitMenu};

Label* labelOf(Scene& scene, const char* name) {
    GameObject* o = scene.find(name);
    return o ? o->getComponent<Label>() : nullptr;
}

// A missing source empties the target, so no old score stays on the panel.
void copyText(Label* to, const Label* from) {
    if (to) to->setText(from ? from->text() : std::string());
}

}  // namespace

QuitAndPause::QuitAndPause() : PauseMenu(kStates, backKeysOfALocalGame(kStates), kGameOverQuitMenu, "TovinVsMurak") {}

void QuitAndPause::start() {
    PauseMenu::start();
    player1_scoreText = labelOf(scene(), "Text_player1_score");
    player2_scoreText = labelOf(scene(), "Text_player2_score");
    tovinScoreText = labelOf(scene(), "TovinScore");
    murakScoreText = labelOf(scene(), "MurakScore");
    whoWins_text = labelOf(scene(), "Text_whoWins");
    winnerTovin = scene().find("WinnerTovin");
    winnerMurak = scene().find("WinnerMurak");
}

void QuitAndPause::gameover() {
    openGameOver();
    copyText(player1_scoreText, tovinScoreText);
    copyText(player2_scoreText, murakScoreText);
    if (whoWins_text) whoWins_text->setText(whoWin);
    show(winnerTovin, whoWin == "Player1 win");
    show(winnerMurak, whoWin == "Player2 win");
    // Last, so that the rate prompt's state replaces the game-over state.
    offerRating();
}

void QuitAndPause::gameoverAfterHold() {
    isPaused = true;
    // This state has no back-key row and is not the playing state, which is what shuts out the
    // back key and the focus pause during the hold.
    whereIam = kInGameOverHold;
    showPlayButtons(false);
    startRoutine(holdThenGameover());
}

Routine QuitAndPause::holdThenGameover() {
    co_await WaitSeconds{winHoldSec};
    gameover();
}

void QuitAndPause::update() {
    // Runs while isPaused too, since the menus need the back key then.
    if (engine().input().backPressed()) backKey(whereIam);
}

void QuitAndPause::describe(nlohmann::json& out) const {
    PauseMenu::describe(out);
    out["whoWin"] = whoWin;
    out["whereIam"] = whereIam;
}

}  // namespace tvm
