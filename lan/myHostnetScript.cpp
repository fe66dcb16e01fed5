/*
 * Drives the local-network scene from the connection panel into the duel and out again. The state
 * string whereIam decides what the back key does and how a failed connection is answered. The
 * player object raises gameCanStart once the names are exchanged, and the next update opens the
 * duel. Every update also compares the network manager's counters with the values last seen. The
 * duel is frozen in awake and released in startDuel.
 */
#include "lan/myHostnetScript.h"

#include <nlohmann/json.hpp>

#include "duel/PauseMenu.h"
#include "lan/connectionDone.h"
#include "lan/hostnet_pauseScript.h"
#include "lan/hostnet_sendVariable.h"
#include "lan/netDiscovery.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/lan/NetworkManager.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "social/interstitialAds.h"

namespace tvm {
namespace {

}  // namespace

void myHostnetScript::awake() {
    // The duel stays frozen until it begins.
    quitPauseScript = requiredComponent<hostnet_pauseScript>("hostnet_pauseScript");
    if (quitPauseScript) quitPauseScript->isPaused = true;
}

void myHostnetScript::start() {
    messageBoxFunction(kStartText, false);
    show(quitPanel, false);
    show(gameManager, false);
    gameCanStart = false;
    oppositePlayerName.clear();
    GameObject* clickObject = required(PauseMenu::Names::kClickSound);
    Sound_click = clickObject ? clickObject->getComponent<AudioSource>() : nullptr;
    interstitial = scene().findComponent<interstitialAds>();
    myDiscoveryCode = requiredComponent<netDiscovery>("netDiscovery");
    variables_ = requiredComponent<hostnet_sendVariable>("hostnet_sendVariable");
    // The manager outlives the scene, so its counters may already hold failures from an earlier
    // visit. Taking them as the starting point keeps watchConnection from reporting those: with 2
    // losses counted before, only a third is news.
    if (const NetworkManager* m = requiredComponent<NetworkManager>("NetworkManager")) {
        connectionsLostSeen_ = m->connectionsLost;
        joinsTimedOutSeen_ = m->joinsTimedOut;
        connectsFailedSeen_ = m->connectsFailed;
    }
    whereIam = "inHostnetConnect";
}

// Until a role is taken, both sides answer false, because the role string matches neither player.
bool myHostnetScript::ownsSide(DuelSide side) const {
    if (!myDiscoveryCode) return false;
    return side == DuelSide::Tovin ? myDiscoveryCode->isFirstPlayer() : myDiscoveryCode->isSecondPlayer();
}

std::string myHostnetScript::playerName(DuelSide side) const {
    const Label* l = side == DuelSide::Tovin ? player1_name : player2_name;
    return l ? l->text() : std::string();
}

std::string myHostnetScript::ownName() const { return nameInputField ? nameInputField->text() : std::string(); }

void myHostnetScript::click() {
    if (Sound_click) Sound_click->play();
}

// Each call replaces the text and sets the OK button anew, so a later message never keeps the
// button of an earlier one.
void myHostnetScript::messageBoxFunction(const std::string& message, bool okButton) {
    show(messageTextBack, true);
    if (messageText) messageText->setText(message);
    show(button_OK, okButton);
}

void myHostnetScript::button_msgClose() {
    click();
    show(messageTextBack, false);
}

void myHostnetScript::button_quit() {
    click();
    if (interstitial) interstitial->showInterstitialAd();
    show(quitPanel, true);
    whereIam = "inQuitMenu";
}

void myHostnetScript::button_quit_no() {
    click();
    show(quitPanel, false);
    // The state must go back with the panel: left at "inQuitMenu", the next back press would leave
    // for the front page instead of opening the panel.
    whereIam = "inHostnetConnect";
}

void myHostnetScript::button_quit_yes() {
    click();
    messageBoxFunction(kLeavingText, false);
    if (myDiscoveryCode) myDiscoveryCode->playerName = netDiscovery::kNotStarted;
    engine().loadScene("FrontPage");
}

void myHostnetScript::leaveConnectedGame(bool exitApp) {
    messageBoxFunction(kLeavingText, false);
    NetworkManager* manager = scene().findComponent<NetworkManager>();
    if (auto* player = scene().findComponent<connectionDone>()) player->destroyMe = true;
    if (myDiscoveryCode && manager) {
        if (myDiscoveryCode->isFirstPlayer()) {
            manager->stopServer();
            myDiscoveryCode->stopBroadcast();
        } else if (myDiscoveryCode->isSecondPlayer()) {
            manager->stopClient();
            // Still listening, it would connect again to the next announcement of the host it left.
            myDiscoveryCode->stopBroadcast();
        }
    }
    // The role is reset only after the branches above have read it. Reset earlier, neither would
    // match, and the server or client would not be stopped here.
    if (myDiscoveryCode) myDiscoveryCode->playerName = netDiscovery::kNotStarted;
    if (exitApp)
        engine().quit();
    else
        engine().loadScene("FrontPage");
}

// Opens the duel and places the names by side, not by phone. On a second phone whose own name is A
// and which heard B, Tovin's label reads B and Murak's reads A; the first phone, named B, shows
// the same.
void myHostnetScript::startDuel() {
    show(hostnetPanel, false);
    show(gameManager, true);
    show(messageTextBack, false);
    if (quitPauseScript) quitPauseScript->isPaused = false;
    const bool first = myDiscoveryCode && myDiscoveryCode->isFirstPlayer();
    if (player1_name) player1_name->setText(first ? ownName() : oppositePlayerName);
    if (player2_name) player2_name->setText(first ? oppositePlayerName : ownName());
    // Only the first player raises this flag at the start; a phone that receives a WindSend
    // message has it set by that message's handler.
    if (first && variables_) variables_->sendWind = true;
    // The duel has its two phones: the second looks for no other game, now or after it ends.
    if (!first && myDiscoveryCode) myDiscoveryCode->stopBroadcast();
    // Lowered so that the next update does not start the duel again, which would unfreeze it and
    // write "inGame" over a pause or quit state.
    gameCanStart = false;
    whereIam = "inGame";
}

// A new state of the running duel must be added to this list. Otherwise watchConnection takes it
// for neither the duel nor the connection phase and returns without a word when the connection
// drops.
bool myHostnetScript::inDuel() const {
    for (const char* s : {"inGame", "inPauseState", "inQuitMenuInGame", "inOppositePlayerPausePanel",
                          "inOtherPausePanelQuitMenu", "inGameOver", "inGameOverQuitMenu"})
        if (whereIam == s) return true;
    return false;
}

// The order matters: a loss noticed in the frame the duel starts is already treated as a loss in
// the duel, and its message is shown after startDuel has hidden the box. The back key then acts on
// the state these two steps leave.
void myHostnetScript::update() {
    if (gameCanStart) startDuel();
    watchConnection();
    if (engine().input().backPressed()) backKey();
}

void myHostnetScript::watchConnection() {
    NetworkManager* m = scene().findComponent<NetworkManager>();
    if (!m || !myDiscoveryCode) return;
    // Any difference counts once, whatever its size: a counter that went from 3 to 5 since the
    // last frame gives one report.
    const bool lost = m->connectionsLost != connectionsLostSeen_;
    const bool failed = m->joinsTimedOut != joinsTimedOutSeen_ || m->connectsFailed != connectsFailedSeen_;
    // Stored before the returns below, so a change that the current state passes over is not
    // reported later in another state.
    connectionsLostSeen_ = m->connectionsLost;
    joinsTimedOutSeen_ = m->joinsTimedOut;
    connectsFailedSeen_ = m->connectsFailed;
    if (!lost && !failed) return;
    const bool first = myDiscoveryCode->isFirstPlayer();
    if (inDuel()) {
        // A timed-out join or a failed connect alone does not end a running duel.
        if (!lost) return;
        // The game sends nothing when a phone leaves; a connection that ends mid-duel, or goes
        // silent, is said plainly, and the back key and the quit buttons lead home as usual. The
        // duel is not open to anyone else: a newcomer would take the points of the one who left.
        messageBoxFunction(kOtherLeftText, false);
        if (first) m->stopServer();
        myDiscoveryCode->stopBroadcast();
        return;
    }
    if (whereIam != "inHostnetConnect" && whereIam != "inQuitMenu") return;
    // Before the duel: the seat is free again, and whatever the failed connection said is forgotten.
    oppositePlayerName.clear();
    gameCanStart = false;
    if (first)
        messageBoxFunction(kWaitingAgainText, false);
    else if (myDiscoveryCode->isSecondPlayer())
        messageBoxFunction(kLookingAgainText, false);
}

// In the connection phase the first back press opens the quit panel and a second one confirms it.
// Every other state is handed to the pause script.
void myHostnetScript::backKey() {
    if (whereIam == "inHostnetConnect")
        button_quit();
    else if (whereIam == "inQuitMenu")
        button_quit_yes();
    else if (quitPauseScript)
        quitPauseScript->backKey(whereIam);
}

void myHostnetScript::declareOperations(Operations& ops) {
    ops.add("button_msgClose", [this] { button_msgClose(); });
    ops.add("button_quit", [this] { button_quit(); });
    ops.add("button_quit_yes", [this] { button_quit_yes(); });
    ops.add("button_quit_no", [this] { button_quit_no(); });
}

void myHostnetScript::describe(nlohmann::json& out) const {
    out["oppositePlayerName"] = oppositePlayerName;
    out["gameCanStart"] = gameCanStart;
    out["whereIam"] = whereIam;
    out["messageText"] = messageText ? messageText->text() : std::string();
    // The text stays set while the box is hidden, so this tells whether it is really on screen.
    out["messageShown"] = messageTextBack && messageTextBack->activeInHierarchy();
}

}  // namespace tvm
