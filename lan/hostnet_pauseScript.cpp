#include "lan/hostnet_pauseScript.h"

#include <nlohmann/json.hpp>

#include "duel/HitRules.h"
#include "lan/hostnet_sendVariable.h"
#include "lan/myHostnetScript.h"
#include "lan/netDiscovery.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Configuration.h"
#include "platform/core/Engine.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Label.h"
#include "social/AdServices.h"

namespace tvm {
namespace {

// World x of the turn marker over each archer.
constexpr float kMarkerOverTovin = -6;
constexpr float kMarkerOverMurak = 6;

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

std::string textOf(const Label* l) { return l ? l->text() : std::string(); }

void setText(Label* l, const std::string& text) {
    if (l) l->setText(text);
}

}  // namespace

void hostnet_pauseScript::start() {
    Scene& s = scene();
    pauseButton = s.find("Button_pause");
    quitButton = s.find("Button_quit");
    quitButtonMenu = s.find("quitButtonMenu");
    resumePanel = s.find("ResumePanel");
    gameOverMenu = s.find("GameoverMenu");
    gameoverQuitMenu = s.find("GameOverQuitMenu");
    tovinlifeBar = s.find("lifebar_tovin");
    muraklifeBar = s.find("lifebar_murak");
    indicationArrow = s.find("indication");
    player1_scoreText = labelOf(s, "Text_player1_score");
    player2_scoreText = labelOf(s, "Text_player2_score");
    tovinScoreText = labelOf(s, "TovinScore");
    murakScoreText = labelOf(s, "MurakScore");
    player1Tournament_text = labelOf(s, "Text_player1Tournament_score");
    player2Tournament_text = labelOf(s, "Text_player2Tournament_score");
    whoWins_text = labelOf(s, "Text_whoWins");
    for (GameObject* o : {quitButtonMenu, resumePanel, gameoverQuitMenu, gameOverMenu}) show(o, false);
    MyHostnetScript = s.findComponent<myHostnetScript>();
    myDiscoveryCode = s.findComponent<netDiscovery>();
    variableScript = s.findComponent<hostnet_sendVariable>();
    gameId = AdServices::configuration(engine()).text("ads.videoGameId");
    AdServices::startVideoService(engine(), gameId, testMode);
    Sound_click = soundOf(s, "ClickSound");
    Sound_gameOver = soundOf(s, "GameOverSound");
}

void hostnet_pauseScript::click() {
    if (Sound_click && engine().settings().read("isSoundOn") == 1) Sound_click->play();
}

void hostnet_pauseScript::showPlayButtons(bool on) {
    show(pauseButton, on);
    show(quitButton, on);
}

void hostnet_pauseScript::setWhereIam(const std::string& state) {
    if (MyHostnetScript) MyHostnetScript->whereIam = state;
}

void hostnet_pauseScript::pause(bool withClick) {
    if (withClick) click();
    isPaused = true;
    showPlayButtons(false);
    show(resumePanel, true);
    if (variableScript && myDiscoveryCode) variableScript->pausePressed = myDiscoveryCode->isFirstPlayer() ? 1 : 2;
    setWhereIam("inPauseState");
}

void hostnet_pauseScript::pauseButtonPressed() { pause(true); }

void hostnet_pauseScript::onApplicationFocus(bool gained) {
    if (!gained && MyHostnetScript && MyHostnetScript->whereIam == "inGame") pause(false);
}

void hostnet_pauseScript::resumeButtonPressed() {
    click();
    isPaused = false;
    showPlayButtons(true);
    show(resumePanel, false);
    if (variableScript && myDiscoveryCode) variableScript->pausePressed = myDiscoveryCode->isFirstPlayer() ? -1 : -2;
    setWhereIam("inGame");
}

void hostnet_pauseScript::quitButtonPressed() {
    click();
    isPaused = true;
    showPlayButtons(false);
    show(quitButtonMenu, true);
    setWhereIam("inQuitMenuInGame");
}

void hostnet_pauseScript::quit_no_Pressed() {
    click();
    isPaused = false;
    showPlayButtons(true);
    show(quitButtonMenu, false);
    setWhereIam("inGame");
}

void hostnet_pauseScript::quit_yes_Pressed() {
    click();
    if (MyHostnetScript) MyHostnetScript->leaveConnectedGame(false);
}

void hostnet_pauseScript::homeButtonPressed() { quit_yes_Pressed(); }

void hostnet_pauseScript::button_otherPausePanel_quit() {
    click();
    show(otherPlayerPauseQuitMenu, true);
    setWhereIam("inOtherPausePanelQuitMenu");
}

void hostnet_pauseScript::button_otherPausePanelQuit_no() {
    click();
    show(otherPlayerPauseQuitMenu, false);
    setWhereIam("inOppositePlayerPausePanel");
}

void hostnet_pauseScript::button_otherPausePanelQuit_yes() { quit_yes_Pressed(); }

void hostnet_pauseScript::restartButtonPressed() {
    click();
    if (variableScript) variableScript->restartPressed = 1;
}

void hostnet_pauseScript::restartFunction() {
    isPaused = false;
    showPlayButtons(true);
    show(gameOverMenu, false);
    if (variableScript) {
        hostnet_sendVariable& v = *variableScript;
        v.tovinPoint = v.murakPoint = 0;
        // The archer who did not shoot first last time shoots first now.
        const bool murakStarts = v.tournamentTurn == "TovinTurn";
        v.murakTurn = murakStarts;
        v.tovinTurn = !murakStarts;
        v.tournamentTurn = murakStarts ? "MurakTurn" : "TovinTurn";
        show(indicationArrow, true);
        if (indicationArrow) {
            const Vec3 p = indicationArrow->transform().position();
            indicationArrow->transform().setPosition({murakStarts ? kMarkerOverMurak : kMarkerOverTovin, p.y, p.z});
        }
    }
    for (GameObject* bar : {tovinlifeBar, muraklifeBar})
        if (bar) {
            const Vec3 s = bar->transform().localScale();
            bar->transform().setLocalScale({float(HitRules::kFullLifeBar), s.y, s.z});
        }
    setWhereIam("inGame");
}

void hostnet_pauseScript::gameover() {
    if (Sound_gameOver && engine().settings().read("isSoundOn") == 1) Sound_gameOver->play();
    AdServices::showVideoIfReady(engine());
    isPaused = true;
    setWhereIam("inGameOver");
    showPlayButtons(false);
    show(gameOverMenu, true);
    if (MyHostnetScript) {
        setText(player1Name, textOf(MyHostnetScript->player1_name));
        setText(player2Name, textOf(MyHostnetScript->player2_name));
    }
    setText(player1_scoreText, textOf(tovinScoreText));
    setText(player2_scoreText, textOf(murakScoreText));
    if (variableScript) {
        setText(player1Tournament_text, std::to_string(variableScript->tovinTournamentScore));
        setText(player2Tournament_text, std::to_string(variableScript->murakTournamentScore));
    }
    setText(whoWins_text, whoWin);
}

void hostnet_pauseScript::gameover_quit_pressed() {
    click();
    show(gameoverQuitMenu, true);
    setWhereIam("inGameOverQuitMenu");
}

void hostnet_pauseScript::gameover_quit_no() {
    click();
    show(gameoverQuitMenu, false);
    setWhereIam("inGameOver");
}

void hostnet_pauseScript::gameover_quit_yes() {
    click();
    if (MyHostnetScript) MyHostnetScript->leaveConnectedGame(true);
}

void hostnet_pauseScript::declareOperations(Operations& ops) {
    ops.add("pauseButtonPressed", [this] { pauseButtonPressed(); });
    ops.add("resumeButtonPressed", [this] { resumeButtonPressed(); });
    ops.add("restartButtonPressed", [this] { restartButtonPressed(); });
    ops.add("homeButtonPressed", [this] { homeButtonPressed(); });
    ops.add("quitButtonPressed", [this] { quitButtonPressed(); });
    ops.add("quit_yes_Pressed", [this] { quit_yes_Pressed(); });
    ops.add("quit_no_Pressed", [this] { quit_no_Pressed(); });
    ops.add("button_otherPausePanel_quit", [this] { button_otherPausePanel_quit(); });
    ops.add("button_otherPausePanelQuit_yes", [this] { button_otherPausePanelQuit_yes(); });
    ops.add("button_otherPausePanelQuit_no", [this] { button_otherPausePanelQuit_no(); });
    ops.add("gameover_quit_pressed", [this] { gameover_quit_pressed(); });
    ops.add("gameover_quit_yes", [this] { gameover_quit_yes(); });
    ops.add("gameover_quit_no", [this] { gameover_quit_no(); });
}

void hostnet_pauseScript::describe(nlohmann::json& out) const {
    out["isPaused"] = isPaused;
    out["whoWin"] = whoWin;
    out["gameId"] = gameId;
    out["testMode"] = testMode;
}

}  // namespace tvm
