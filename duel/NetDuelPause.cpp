#include "duel/NetDuelPause.h"

#include <nlohmann/json.hpp>

#include "duel/HitRules.h"
#include "duel/NetDuelConnection.h"
#include "duel/NetDuelVariables.h"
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

void NetDuelPause::start() {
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
    connection = s.findComponent<NetDuelConnection>();
    variableScript = s.findComponent<NetDuelVariables>();
    gameId = AdServices::configuration(engine()).text("ads.videoGameId");
    AdServices::startVideoService(engine(), gameId, testMode);
    Sound_click = soundOf(s, "ClickSound");
    Sound_gameOver = soundOf(s, "GameOverSound");
}

void NetDuelPause::click() {
    if (Sound_click) Sound_click->play();
}

void NetDuelPause::showPlayButtons(bool on) {
    show(pauseButton, on);
    show(quitButton, on);
}

void NetDuelPause::setWhereIam(const std::string& state) {
    if (connection) connection->whereIam = state;
}

void NetDuelPause::pause(bool withClick) {
    if (withClick) click();
    isPaused = true;
    showPlayButtons(false);
    show(resumePanel, true);
    if (variableScript && connection) variableScript->pausePressed = connection->playsTovin() ? 1 : 2;
    setWhereIam("inPauseState");
}

void NetDuelPause::pauseButtonPressed() { pause(true); }

bool NetDuelPause::pausesOnFocusLoss() const { return connection && connection->whereIam == "inGame"; }

void NetDuelPause::onApplicationFocus(bool gained) {
    if (!gained && pausesOnFocusLoss()) pause(false);
}

void NetDuelPause::resumeButtonPressed() {
    click();
    isPaused = false;
    showPlayButtons(true);
    show(resumePanel, false);
    if (variableScript && connection) variableScript->pausePressed = connection->playsTovin() ? -1 : -2;
    setWhereIam("inGame");
}

void NetDuelPause::quitButtonPressed() {
    click();
    if (quitMenuPauses()) isPaused = true;
    showPlayButtons(false);
    show(quitButtonMenu, true);
    setWhereIam("inQuitMenuInGame");
}

void NetDuelPause::quit_no_Pressed() {
    click();
    isPaused = false;
    showPlayButtons(true);
    show(quitButtonMenu, false);
    setWhereIam("inGame");
}

void NetDuelPause::quit_yes_Pressed() {
    click();
    if (connection) connection->leaveDuel(false);
}

void NetDuelPause::homeButtonPressed() { quit_yes_Pressed(); }

void NetDuelPause::button_otherPausePanel_quit() {
    click();
    show(otherPlayerPauseQuitMenu, true);
    setWhereIam("inOtherPausePanelQuitMenu");
}

void NetDuelPause::button_otherPausePanelQuit_no() {
    click();
    show(otherPlayerPauseQuitMenu, false);
    setWhereIam("inOppositePlayerPausePanel");
}

void NetDuelPause::button_otherPausePanelQuit_yes() {
    click();
    setText(otherPlayerPausedText, kLeavingText);
    if (connection) connection->leaveDuel(false);
}

void NetDuelPause::restartButtonPressed() {
    click();
    if (variableScript) variableScript->restartPressed = 1;
}

void NetDuelPause::restartFunction() {
    isPaused = false;
    showPlayButtons(true);
    show(gameOverMenu, false);
    if (variableScript) {
        NetDuelVariables& v = *variableScript;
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

void NetDuelPause::gameover() {
    if (Sound_gameOver) Sound_gameOver->play();
    AdServices::showVideoIfReady(engine());
    isPaused = true;
    setWhereIam("inGameOver");
    showPlayButtons(false);
    show(gameOverMenu, true);
    if (connection) {
        setText(player1Name, connection->playerName(DuelSide::Tovin));
        setText(player2Name, connection->playerName(DuelSide::Murak));
    }
    setText(player1_scoreText, textOf(tovinScoreText));
    setText(player2_scoreText, textOf(murakScoreText));
    if (variableScript) {
        setText(player1Tournament_text, std::to_string(variableScript->tovinTournamentScore));
        setText(player2Tournament_text, std::to_string(variableScript->murakTournamentScore));
    }
    setText(whoWins_text, whoWin);
}

void NetDuelPause::gameover_quit_pressed() {
    click();
    show(gameoverQuitMenu, true);
    setWhereIam("inGameOverQuitMenu");
}

void NetDuelPause::gameover_quit_no() {
    click();
    show(gameoverQuitMenu, false);
    setWhereIam("inGameOver");
}

void NetDuelPause::gameover_quit_yes() {
    click();
    if (connection) connection->leaveDuel(true);
}

bool NetDuelPause::backKey(const std::string& state) {
    if (state == "inGame")
        quitButtonPressed();
    else if (state == "inPauseState")
        resumeButtonPressed();
    else if (state == "inQuitMenuInGame")
        quit_yes_Pressed();
    else if (state == "inOppositePlayerPausePanel")
        button_otherPausePanel_quit();
    else if (state == "inOtherPausePanelQuitMenu")
        button_otherPausePanelQuit_yes();
    else if (state == "inGameOver")
        gameover_quit_pressed();
    else if (state == "inGameOverQuitMenu")
        gameover_quit_yes();
    else
        return false;
    return true;
}

void NetDuelPause::declareOperations(Operations& ops) {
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

void NetDuelPause::describe(nlohmann::json& out) const {
    out["isPaused"] = isPaused;
    out["whoWin"] = whoWin;
    out["gameId"] = gameId;
    out["testMode"] = testMode;
}

}  // namespace tvm
