#include "archery/QuitPauseGameover.h"

#include <charconv>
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

constexpr const char* kPlaying = "inArcheryGame";

void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

Label* labelOf(Scene& scene, const char* name) {
    GameObject* o = scene.find(name);
    return o ? o->getComponent<Label>() : nullptr;
}

AudioSource* soundOf(Scene& scene, const char* name) {
    GameObject* o = scene.find(name);
    return o ? o->getComponent<AudioSource>() : nullptr;
}

}  // namespace

void QuitPauseGameover::start() {
    Scene& s = scene();
    pauseButton = s.find("Button_pause");
    quitButton = s.find("Button_quit");
    quitButtonMenu = s.find("quitButtonMenu");
    pauseButtonMenu = s.find("pauseButtonMenu");
    gameoverQuitMenu = s.find("GameOverQuitMenu");
    rateGamePanel = s.find("Panel_RateGame");
    for (GameObject* o : {quitButtonMenu, pauseButtonMenu, gameoverQuitMenu, rateGamePanel}) show(o, false);
    gameOverMenu = s.find("GameoverMenu");
    gameover_highScoreText = labelOf(s, "Text_highScore");
    gameover_scoreText = labelOf(s, "Text_score");
    newBestMark = s.find("NewBestMark");
    show(newBestMark, false);
    bestAtStart = engine().settings().read("Arch_highScore");
    tovinScoreText = labelOf(s, "TovinScore");
    show(gameOverMenu, false);
    isGameoverTriggered = false;
    canGameOver = true;
    activeWeapons_ = 0;
    whereIam = kPlaying;
    Sound_click = soundOf(s, "ClickSound");
    Sound_gameOver = soundOf(s, "GameOverSound");
    interstitial = s.findComponent<interstitialAds>();
    gameId = AdServices::configuration(engine()).text("ads.videoGameId");
    testMode = false;
    AdServices::startVideoService(engine(), gameId, testMode);
}

void QuitPauseGameover::click() {
    if (Sound_click) Sound_click->play();
}

void QuitPauseGameover::showPlayButtons(bool on) {
    show(pauseButton, on);
    show(quitButton, on);
}

void QuitPauseGameover::pauseButtonPressed() {
    click();
    if (interstitial) interstitial->showInterstitialAd();
    isPaused = true;
    showPlayButtons(false);
    show(pauseButtonMenu, true);
    whereIam = "inPauseMenu";
}

void QuitPauseGameover::resumeButtonPressed() {
    click();
    isPaused = false;
    showPlayButtons(true);
    show(pauseButtonMenu, false);
    whereIam = kPlaying;
}

void QuitPauseGameover::restartButtonPressed() {
    click();
    engine().loadScene("Archery");
}

void QuitPauseGameover::homeButtonPressed() {
    click();
    engine().loadScene("FrontPage");
}

void QuitPauseGameover::quitButtonPressed() {
    click();
    isPaused = true;
    showPlayButtons(false);
    show(quitButtonMenu, true);
    whereIam = "inQuitMenu";
}

void QuitPauseGameover::quit_no_Pressed() {
    click();
    isPaused = false;
    showPlayButtons(true);
    show(quitButtonMenu, false);
    whereIam = kPlaying;
}

void QuitPauseGameover::quit_yes_Pressed() {
    click();
    engine().loadScene("FrontPage");
}

void QuitPauseGameover::gameover_quit_pressed() {
    click();
    show(gameoverQuitMenu, true);
    whereIam = "inGameOverQuitMenu";
}

void QuitPauseGameover::gameover_quit_no() {
    click();
    show(gameoverQuitMenu, false);
    whereIam = "inGameOverPanel";
}

void QuitPauseGameover::gameover_quit_yes() {
    click();
    engine().quit();
}

void QuitPauseGameover::gameover() {
    AdServices::showVideoIfReady(engine());
    isPaused = true;
    whereIam = "inGameOverPanel";
    showPlayButtons(false);
    show(gameOverMenu, true);
    const std::string score = tovinScoreText ? tovinScoreText->text() : "0";
    if (gameover_scoreText) gameover_scoreText->setText(score);
    SettingsStore& store = engine().settings();
    // The landing wrote the best score before a weapon that was still active earned the rest of
    // this game's points; those count too, so the best score is never below the score shown.
    int value = 0;
    const auto [end, err] = std::from_chars(score.data(), score.data() + score.size(), value);
    if (err == std::errc() && end == score.data() + score.size()) store.raiseTo("Arch_highScore", value);
    if (gameover_highScoreText) gameover_highScoreText->setText(std::to_string(store.read("Arch_highScore")));
    show(newBestMark, store.read("Arch_highScore") > bestAtStart);
    if (rateGamePanel && store.read("isRated") == 0 && store.read("isAlreadyOpen") > 5) {
        show(rateGamePanel, true);
        whereIam = "inRateGamePanel";
    }
}

void QuitPauseGameover::onApplicationFocus(bool gained) {
    // Only play pauses on a focus loss: no click and no advertisement.
    if (gained || whereIam != kPlaying) return;
    isPaused = true;
    showPlayButtons(false);
    show(pauseButtonMenu, true);
    whereIam = "inPauseMenu";
}

void QuitPauseGameover::weaponStarted() {
    ++activeWeapons_;
    canGameOver = false;
}

void QuitPauseGameover::weaponEnded() {
    if (activeWeapons_ > 0) --activeWeapons_;
    canGameOver = activeWeapons_ == 0;
}

void QuitPauseGameover::update() {
    if (isGameoverTriggered && canGameOver) {
        isGameoverTriggered = false;
        if (Sound_gameOver) Sound_gameOver->play();
        gameover();
    }
    if (!engine().input().backPressed()) return;
    if (whereIam == kPlaying)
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

void QuitPauseGameover::declareOperations(Operations& ops) {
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

void QuitPauseGameover::describe(nlohmann::json& out) const {
    out["isPaused"] = isPaused;
    out["isGameoverTriggered"] = isGameoverTriggered;
    out["canGameOver"] = canGameOver;
    out["whereIam"] = whereIam;
    out["bestAtStart"] = bestAtStart;
    out["gameId"] = gameId;
    out["testMode"] = testMode;
}

}  // namespace tvm
