/*
 * Fills in what PauseMenu leaves to a networked duel. The menu state is read from and written to
 * the connection controller, while pauses and restarts are left as values in NetDuelVariables.
 * start() has to run first, as it finds both scripts and most of the labels and bars used later. A
 * finished duel arrives at gameover(), which fills the panel, and restartFunction() then sets
 * points, turn and life bars for the next duel.
 */
#include "duel/NetDuelPause.h"

#include <nlohmann/json.hpp>

#include "duel/HitRules.h"
#include "duel/NetDuelConnection.h"
#include "duel/NetDuelVariables.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/Label.h"

namespace tvm {
namespace {

// World x of the turn marker over each archer.
constexpr float kMarkerOverTovin = -6;
constexpr float kMarkerOverMurak = 6;

constexpr PauseMenu::States kStates{NetDuelPause::kInGame, NetDuelPause::kInPauseState,
                                    NetDuelPause::kInQuitMenuInGame, NetDuelPause::kInGameOver,
                                    PauseMenu::kInGameOverQuitMenu};

// The back key of a networked duel: leaving is asked for in play and over the other's pause, and
// taken at once from the questions; a pause of this phone resumes.
std::vector<PauseMenu::BackKey> backKeys() {
    using Menu = NetDuelPause;
    return {
        PauseMenu::backKey<Menu>(Menu::kInGame, &Menu::quitButtonPressed),
        PauseMenu::backKey<Menu>(Menu::kInPauseState, &Menu::resumeButtonPressed),
        PauseMenu::backKey<Menu>(Menu::kInQuitMenuInGame, &Menu::quit_yes_Pressed),
        PauseMenu::backKey<Menu>(Menu::kInOppositePlayerPausePanel, &Menu::button_otherPausePanel_quit),
        PauseMenu::backKey<Menu>(Menu::kInOtherPausePanelQuitMenu, &Menu::button_otherPausePanelQuit_yes),
        PauseMenu::backKey<Menu>(Menu::kInGameOver, &Menu::gameover_quit_pressed),
        PauseMenu::backKey<Menu>(Menu::kInGameOverQuitMenu, &Menu::gameover_quit_yes),
    };
}

Label* labelOf(Scene& scene, const char* name) {
    GameObject* o = scene.find(name);
    return o ? o->getComponent<Label>() : nullptr;
}

std::string textOf(const Label* l) { return l ? l->text() : std::string(); }

void setText(Label* l, const std::string& text) {
    if (l) l->setText(text);
}

}  // namespace

// While isPaused is set, NetDuelRig and NetDuelPowerArrows return early from update(), so no
// archer moves and no press is applied until it is cleared.
NetDuelPause::NetDuelPause() : PauseMenu(kStates, backKeys(), Names::kGameOverQuitMenu, "") { isPaused = true; }

void NetDuelPause::start() {
    Scene& s = scene();
    findCommon();
    resumePanel = required(kResumePanel);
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
    // Has to follow the lookups, since resumePanel is null before them.
    for (GameObject* o : {quitButtonMenu, resumePanel, gameOverQuitMenu, gameOverMenu}) show(o, false);
    connection = requiredComponent<NetDuelConnection>("NetDuelConnection");
    variableScript = requiredComponent<NetDuelVariables>("NetDuelVariables");
    GameObject* sound = s.find("GameOverSound");
    Sound_gameOver = sound ? sound->getComponent<AudioSource>() : nullptr;
}

const std::string& NetDuelPause::state() const {
    // The method returns a reference, so the fallback must outlive the call; a temporary string
    // would dangle.
    static const std::string kNone;
    return connection ? connection->whereIam : kNone;
}

void NetDuelPause::setState(const std::string& state) {
    if (connection) connection->whereIam = state;
}

void NetDuelPause::pauseChanged(bool paused) {
    if (variableScript && connection) {
        // Tovin's phone writes 1 for a pause and -1 for a resume, Murak's 2 and -2.
        // NetDuelChecks::othersPauseCode() expects this same numbering.
        const int side = connection->playsTovin() ? 1 : 2;
        variableScript->pausePressed = paused ? side : -side;
    }
}

void NetDuelPause::restart() {
    // 1 stands for a request made on this phone; NetDuelChecks::restart() accepts just 2 from the
    // other one. Nothing is reset here: that is the work of restartFunction().
    if (variableScript) variableScript->restartPressed = 1;
}

void NetDuelPause::leave() {
    // The argument decides where the player ends up: false loads the front page, while
    // quitFromGameOver() passes true and exits the app.
    if (connection) connection->leaveDuel(false);
}

void NetDuelPause::quitFromGameOver() {
    if (connection) connection->leaveDuel(true);
}

void NetDuelPause::button_otherPausePanel_quit() {
    click();
    show(otherPlayerPauseQuitMenu, true);
    setState(kInOtherPausePanelQuitMenu);
}

void NetDuelPause::button_otherPausePanelQuit_no() {
    click();
    show(otherPlayerPauseQuitMenu, false);
    setState(kInOppositePlayerPausePanel);
}

void NetDuelPause::button_otherPausePanelQuit_yes() {
    click();
    // setText() passes over a null label, so leaving still works when the panel's text was not
    // set.
    setText(otherPlayerPausedText, kLeavingText);
    leave();
}

void NetDuelPause::restartFunction() {
    // The win counts are kept, because they run through the whole series. The power arrows are not
    // reset here either; they have their own resetForRestartFunction().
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
        // tournamentTurn remembers who opened the duel, which the two turn flags cannot tell
        // because they swap at each landing. If it holds "TovinTurn", Murak opens now and
        // "MurakTurn" is stored; with any other value Tovin opens.
        v.tournamentTurn = murakStarts ? "MurakTurn" : "TovinTurn";
        show(indicationArrow, true);
        if (indicationArrow) {
            const Vec3 p = indicationArrow->transform().position();
            // Only x changes, to 6 for Murak or -6 for Tovin; the current height is kept so that
            // the bobbing goes on from where it was.
            indicationArrow->transform().setPosition({murakStarts ? kMarkerOverMurak : kMarkerOverTovin, p.y, p.z});
        }
    }
    for (GameObject* bar : {tovinlifeBar, muraklifeBar})
        if (bar) {
            const Vec3 s = bar->transform().localScale();
            // A LifeBarTrail that follows this bar sees it grow and takes the full length at its
            // next update, without draining.
            bar->transform().setLocalScale({float(HitRules::kFullLifeBar), s.y, s.z});
        }
    setState(kInGame);
}

void NetDuelPause::gameover() {
    if (Sound_gameOver) Sound_gameOver->play();
    openGameOver();
    if (connection) {
        setText(player1Name, connection->playerName(DuelSide::Tovin));
        setText(player2Name, connection->playerName(DuelSide::Murak));
    }
    // Scores are copied from the labels in play, not from a variable, so a missing source label
    // leaves an empty line here.
    setText(player1_scoreText, textOf(tovinScoreText));
    setText(player2_scoreText, textOf(murakScoreText));
    if (variableScript) {
        // NetDuelRig::landing() adds the win before it calls gameover(), so these counts include
        // the duel just ended.
        setText(player1Tournament_text, std::to_string(variableScript->tovinTournamentScore));
        setText(player2Tournament_text, std::to_string(variableScript->murakTournamentScore));
    }
    setText(whoWins_text, whoWin);
}

void NetDuelPause::declareOperations(Operations& ops) {
    PauseMenu::declareOperations(ops);
    ops.add("button_otherPausePanel_quit", [this] { button_otherPausePanel_quit(); });
    ops.add("button_otherPausePanelQuit_yes", [this] { button_otherPausePanelQuit_yes(); });
    ops.add("button_otherPausePanelQuit_no", [this] { button_otherPausePanelQuit_no(); });
}

void NetDuelPause::describe(nlohmann::json& out) const {
    PauseMenu::describe(out);
    out["whoWin"] = whoWin;
}

}  // namespace tvm
