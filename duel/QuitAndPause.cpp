#include "duel/QuitAndPause.h"

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/Configuration.h"
#include "platform/core/Engine.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Label.h"
#include "social/AdServices.h"
#include "social/interstitialAds.h"

namespace tvm {
namespace {

void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

Label* labelOf(Scene& scene, const char* name) {
    GameObject* o = scene.find(name);
    return o ? o->getComponent<Label>() : nullptr;
}

void copyText(Label* to, const Label* from) {
    if (to) to->setText(from ? from->text() : std::string());
}

}  // namespace

void QuitAndPause::start() {
    pauseButton = scene().find("Button_pause");
    quitButton = scene().find("Button_quit");
    quitButtonMenu = scene().find("quitButtonMenu");
    pauseButtonMenu = scene().find("pauseButtonMenu");
    gameOverQuitMenu = scene().find("GameoverQuitMenu");
    rateGamePanel = scene().find("Panel_RateGame");
    for (GameObject* o : {quitButtonMenu, pauseButtonMenu, gameOverQuitMenu, rateGamePanel}) show(o, false);
    whereIam = "inTvMGame";
    gameOverMenu = scene().find("GameoverMenu");
    player1_scoreText = labelOf(scene(), "Text_player1_score");
    player2_scoreText = labelOf(scene(), "Text_player2_score");
    tovinScoreText = labelOf(scene(), "TovinScore");
    murakScoreText = labelOf(scene(), "MurakScore");
    whoWins_text = labelOf(scene(), "Text_whoWins");
    winnerTovin = scene().find("WinnerTovin");
    winnerMurak = scene().find("WinnerMurak");
    show(gameOverMenu, false);
    interstitial = scene().findComponent<interstitialAds>();
    gameId = AdServices::configuration(engine()).text("ads.videoGameId");
    testMode = false;
    AdServices::startVideoService(engine(), gameId, testMode);
    GameObject* click = scene().find("ClickSound");
    Sound_click = click ? click->getComponent<AudioSource>() : nullptr;
}

void QuitAndPause::click() {
    if (Sound_click) Sound_click->play();
}

void QuitAndPause::showPlayButtons(bool on) {
    show(pauseButton, on);
    show(quitButton, on);
}

void QuitAndPause::pauseButtonPressed() {
    click();
    if (interstitial) interstitial->showInterstitialAd();
    isPaused = true;
    showPlayButtons(false);
    show(pauseButtonMenu, true);
    whereIam = "inPauseMenu";
}

void QuitAndPause::resumeButtonPressed() {
    click();
    isPaused = false;
    showPlayButtons(true);
    show(pauseButtonMenu, false);
    whereIam = "inTvMGame";
}

void QuitAndPause::restartButtonPressed() {
    click();
    engine().loadScene("TovinVsMurak");
}

void QuitAndPause::homeButtonPressed() {
    click();
    engine().loadScene("FrontPage");
}

void QuitAndPause::quitButtonPressed() {
    click();
    isPaused = true;
    showPlayButtons(false);
    show(quitButtonMenu, true);
    whereIam = "inQuitMenu";
}

void QuitAndPause::quit_no_Pressed() {
    click();
    isPaused = false;
    showPlayButtons(true);
    show(quitButtonMenu, false);
    whereIam = "inTvMGame";
}

void QuitAndPause::quit_yes_Pressed() {
    click();
    engine().loadScene("FrontPage");
}

void QuitAndPause::gameover_quit_pressed() {
    click();
    show(gameOverQuitMenu, true);
    whereIam = "inGameOverQuitMenu";
}

void QuitAndPause::gameover_quit_no() {
    click();
    show(gameOverQuitMenu, false);
    whereIam = "inGameOverPanel";
}

void QuitAndPause::gameover_quit_yes() {
    click();
    engine().quit();
}

void QuitAndPause::gameover() {
    AdServices::showVideoIfReady(engine());
    isPaused = true;
    whereIam = "inGameOverPanel";
    showPlayButtons(false);
    show(gameOverMenu, true);
    copyText(player1_scoreText, tovinScoreText);
    copyText(player2_scoreText, murakScoreText);
    if (whoWins_text) whoWins_text->setText(whoWin);
    show(winnerTovin, whoWin == "Player1 win");
    show(winnerMurak, whoWin == "Player2 win");
    const SettingsStore& store = engine().settings();
    if (rateGamePanel && store.read("isRated") == 0 && store.read("isAlreadyOpen") > 5) {
        show(rateGamePanel, true);
        whereIam = "inRateGamePanel";
    }
}

void QuitAndPause::gameoverAfterHold() {
    isPaused = true;
    whereIam = "inGameOverHold";
    showPlayButtons(false);
    startRoutine(holdThenGameover());
}

Routine QuitAndPause::holdThenGameover() {
    co_await WaitSeconds{winHoldSec};
    gameover();
}

void QuitAndPause::onApplicationFocus(bool gained) {
    // Only play pauses on a focus loss: no click and no advertisement.
    if (gained || whereIam != "inTvMGame") return;
    isPaused = true;
    showPlayButtons(false);
    show(pauseButtonMenu, true);
    whereIam = "inPauseMenu";
}

void QuitAndPause::update() {
    if (!engine().input().backPressed()) return;
    if (whereIam == "inTvMGame")
        quitButtonPressed();
    else if (whereIam == "inQuitMenu")
        quit_yes_Pressed();
    else if (whereIam == "inGameOverPanel")
        gameover_quit_pressed();
    else if (whereIam == "inGameOverQuitMenu")
        homeButtonPressed();
    else if (whereIam == "inRateGamePanel") {
        show(rateGamePanel, false);
        whereIam = "inGameOverPanel";
    }
}

void QuitAndPause::declareOperations(Operations& ops) {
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

void QuitAndPause::describe(nlohmann::json& out) const {
    out["isPaused"] = isPaused;
    out["whoWin"] = whoWin;
    out["whereIam"] = whereIam;
    out["gameId"] = gameId;
    out["testMode"] = testMode;
}

}  // namespace tvm
