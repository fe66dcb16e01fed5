/*
 * Moves a game between play, pause, quit question and game over, keeping the isPaused flag, the
 * visible panels and the named menu state in step. Each button handler clicks, changes flag and
 * panels, and ends with setState or a scene change; the virtual hooks let a derived menu replace
 * the parts that differ. The back key reuses these handlers through a table, so it has the same
 * effect as the button. start() must run first, because the handlers work on the objects it finds.
 */
#include "duel/PauseMenu.h"

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/Configuration.h"
#include "platform/core/Engine.h"
#include "platform/settings/SettingsStore.h"
#include "social/AdServices.h"
#include "social/interstitialAds.h"

namespace tvm {

// The names are kept as pointers, not copied, so they must outlive the menu; string literals do.
PauseMenu::PauseMenu(States states, std::vector<BackKey> backKeys, const char* gameOverQuitMenuName,
                     const char* restartScene)
    : states_(states),
      backKeys_(std::move(backKeys)),
      gameOverQuitMenuName_(gameOverQuitMenuName),
      restartScene_(restartScene) {}

// The paused state has no row, so the back key does nothing there. From the game-over question it
// goes home, whereas that question's Yes button calls quitFromGameOver().
std::vector<PauseMenu::BackKey> PauseMenu::backKeysOfALocalGame(const States& states) {
    return {
        {states.playing, &PauseMenu::quitButtonPressed},
        {states.quitMenu, &PauseMenu::quit_yes_Pressed},
        {states.gameOver, &PauseMenu::gameover_quit_pressed},
        {states.gameOverQuitMenu, &PauseMenu::homeButtonPressed},
        {kInRateGamePanel, &PauseMenu::closeRatePanel},
    };
}

void PauseMenu::findCommon() {
    pauseButton = required(Names::kPauseButton);
    quitButton = required(Names::kQuitButton);
    quitButtonMenu = required(Names::kQuitMenu);
    gameOverMenu = required(Names::kGameOverMenu);
    gameOverQuitMenu = required(gameOverQuitMenuName_);
    GameObject* sound = required(Names::kClickSound);
    Sound_click = sound ? sound->getComponent<AudioSource>() : nullptr;
    // gameId must be read before the service starts with it, and testMode must already be set,
    // which is why start() sets it before calling findCommon().
    gameId = AdServices::configuration(engine()).text("ads.videoGameId");
    AdServices::startVideoService(engine(), gameId, testMode);
}

void PauseMenu::start() {
    testMode = false;
    findCommon();
    pauseButtonMenu = required(Names::kPausePanel);
    // The rate prompt and the interstitial are the scene's to leave out.
    rateGamePanel = scene().find(Names::kRatePanel);
    interstitial = scene().findComponent<interstitialAds>();
    for (GameObject* o : {quitButtonMenu, pauseButtonMenu, gameOverQuitMenu, rateGamePanel, gameOverMenu}) show(o, false);
    setState(states_.playing);
}

void PauseMenu::click() {
    if (Sound_click) Sound_click->play();
}

void PauseMenu::showPlayButtons(bool on) {
    show(pauseButton, on);
    show(quitButton, on);
}

// Shared by the pause button and the loss of focus. pauseChanged() runs before setState(), so a
// hook that asks state() still sees the state being left.
void PauseMenu::openPause() {
    isPaused = true;
    showPlayButtons(false);
    show(pausePanel(), true);
    pauseChanged(true);
    setState(states_.paused);
}

void PauseMenu::pauseButtonPressed() {
    click();
    if (interstitial) interstitial->showInterstitialAd();
    openPause();
}

void PauseMenu::resumeButtonPressed() {
    click();
    isPaused = false;
    showPlayButtons(true);
    show(pausePanel(), false);
    pauseChanged(false);
    setState(states_.playing);
}

void PauseMenu::onApplicationFocus(bool gained) {
    // Opening the pause leaves the playing state, so by the default test a second loss of focus
    // finds nothing to do.
    if (!gained && pausesOnFocusLoss()) openPause();
}

void PauseMenu::restartButtonPressed() {
    click();
    restart();
}

void PauseMenu::homeButtonPressed() {
    click();
    leave();
}

void PauseMenu::quitButtonPressed() {
    click();
    if (quitMenuPauses()) isPaused = true;
    showPlayButtons(false);
    show(quitButtonMenu, true);
    setState(states_.quitMenu);
}

// Clears isPaused whether or not the question had set it; see quitMenuPauses().
void PauseMenu::quit_no_Pressed() {
    click();
    isPaused = false;
    showPlayButtons(true);
    show(quitButtonMenu, false);
    setState(states_.playing);
}

void PauseMenu::quit_yes_Pressed() {
    click();
    leave();
}

// The game-over panel stays open beneath the question and isPaused is left alone, so answering No
// only has to hide the question and restore the state.
void PauseMenu::gameover_quit_pressed() {
    click();
    show(gameOverQuitMenu, true);
    setState(states_.gameOverQuitMenu);
}

void PauseMenu::gameover_quit_no() {
    click();
    show(gameOverQuitMenu, false);
    setState(states_.gameOver);
}

void PauseMenu::gameover_quit_yes() {
    click();
    quitFromGameOver();
}

void PauseMenu::restart() { engine().loadScene(restartScene_); }

void PauseMenu::leave() { engine().loadScene("FrontPage"); }

void PauseMenu::quitFromGameOver() { engine().quit(); }

void PauseMenu::openGameOver() {
    AdServices::showVideoIfReady(engine());
    isPaused = true;
    setState(states_.gameOver);
    showPlayButtons(false);
    show(gameOverMenu, true);
}

void PauseMenu::offerRating() {
    const SettingsStore& store = engine().settings();
    // Due only while unrated and with a stored count above 5: at 5 nothing shows, at 6 the prompt
    // does. Call this after openGameOver(), whose setState() would otherwise replace the prompt's
    // state and the back key would no longer close it.
    if (rateGamePanel && store.read("isRated") == 0 && store.read("isAlreadyOpen") > 5) {
        show(rateGamePanel, true);
        setState(kInRateGamePanel);
    }
}

void PauseMenu::closeRatePanel() {
    show(rateGamePanel, false);
    setState(states_.gameOver);
}

bool PauseMenu::backKey(const std::string& state) {
    for (const BackKey& row : backKeys_)
        if (row.state == state) {
            (this->*row.press)();
            // The return must follow the press at once. state may refer to the very string the
            // handler changes: from play, quitButtonPressed() turns it into the quit-menu state,
            // and going on through the table would match the next row and leave the game on one
            // key press.
            return true;
        }
    return false;
}

// Scene buttons name their operation by these strings, so a renamed one must change in SceneKit
// too. The lambdas hold this and must not be called after the menu is gone.
void PauseMenu::declareOperations(Operations& ops) {
    ops.add("pauseButtonPressed", [this] { pauseButtonPressed(); });
    ops.add("resumeButtonPressed", [this] { resumeButtonPressed(); });
    ops.add("restartButtonPressed", [this] { restartButtonPressed(); });
    ops.add("homeButtonPressed", [this] { homeButtonPressed(); });
    ops.add("quitButtonPressed", [this] { quitButtonPressed(); });
    ops.add("quit_no_Pressed", [this] { quit_no_Pressed(); });
    ops.add("quit_yes_Pressed", [this] { quit_yes_Pressed(); });
    ops.add("gameover_quit_pressed", [this] { gameover_quit_pressed(); });
    ops.add("gameover_quit_no", [this] { gameover_quit_no(); });
    ops.add("gameover_quit_yes", [this] { gameover_quit_yes(); });
}

void PauseMenu::describe(nlohmann::json& out) const {
    out["isPaused"] = isPaused;
    out["gameId"] = gameId;
    out["testMode"] = testMode;
}

}  // namespace tvm
