/*
 * Settles which role this phone plays and gets its connection under way. Either button needs an
 * untaken role and a name, and the role is recorded only once announcing or listening has begun,
 * so a failed attempt can be tried again. The first player starts hosting and then announces; the
 * second listens, and a broadcast it hears starts the client towards the sender.
 */
#include "lan/netDiscovery.h"

#include <nlohmann/json.hpp>

#include "duel/PauseMenu.h"
#include "lan/myHostnetScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/lan/NetworkManager.h"
#include "platform/settings/SettingsStore.h"

namespace tvm {

void netDiscovery::start() {
    hostnetStarterScript = requiredComponent<myHostnetScript>("myHostnetScript");
    GameObject* click = required(PauseMenu::Names::kClickSound);
    Sound_click = click ? click->getComponent<AudioSource>() : nullptr;
}

NetworkManager* netDiscovery::networkManager() const { return scene().findComponent<NetworkManager>(); }

void netDiscovery::click() {
    if (Sound_click) Sound_click->play();
}

// Shows the request for a name itself, so the callers only have to return.
bool netDiscovery::nameMissing() {
    if (!hostnetStarterScript || !hostnetStarterScript->ownName().empty()) return false;
    hostnetStarterScript->messageBoxFunction(myHostnetScript::kEmptyNameText, false);
    return true;
}

void netDiscovery::onStartServerButtonClick() {
    click();
    if (playerName != kNotStarted || nameMissing()) return;
    NetworkManager* manager = networkManager();
    // A phone that cannot announce or host must not tell its player to wait for the other one. It
    // listens before it announces, so that a phone answering the first announcement finds it.
    const bool free =
        manager && !manager->isClientConnected() && !manager->isServerActive() && !manager->matchMakerActive();
    // The checks run left to right: the server is started only after initialize has succeeded, and
    // only when nothing was connected or hosting. If something was, the start is skipped and the
    // announcement goes ahead.
    if (!manager || !initialize() || (free && !manager->startServer())) {
        if (hostnetStarterScript) hostnetStarterScript->messageBoxFunction(myHostnetScript::kCannotHostText, false);
        return;
    }
    if (!startAsServer()) {
        // Undoes only what this press started; a server that was already active keeps running.
        if (free) manager->stopServer();
        if (hostnetStarterScript) hostnetStarterScript->messageBoxFunction(myHostnetScript::kCannotHostText, false);
        return;
    }
    if (hostnetStarterScript) hostnetStarterScript->messageBoxFunction(myHostnetScript::kHostingText, false);
    playerName = kFirstPlayer;
}

void netDiscovery::onClientButtonClick() {
    click();
    if (playerName != kNotStarted || nameMissing()) return;
    if (!initialize() || !startAsClient()) {
        if (hostnetStarterScript) hostnetStarterScript->messageBoxFunction(myHostnetScript::kCannotListenText, false);
        return;
    }
    playerName = kSecondPlayer;
}

// Only the sender's address is used; the broadcast's data is ignored.
void netDiscovery::onReceivedBroadcast(const std::string& fromAddress, const std::string&) {
    NetworkManager* manager = networkManager();
    if (!manager) return;
    // A connection on its way counts as connected: a later broadcast must not start it over.
    if (manager->isClientActive() || manager->isServerActive() || manager->matchMakerActive()) return;
    // The address must be in place before startClient, which connects to it.
    manager->networkAddress = fromAddress;
    manager->startClient();
}

void netDiscovery::declareOperations(Operations& ops) {
    ops.add("onStartServerButtonClick", [this] { onStartServerButtonClick(); });
    ops.add("onClientButtonClick", [this] { onClientButtonClick(); });
}

void netDiscovery::describe(nlohmann::json& out) const {
    NetworkDiscovery::describe(out);
    out["playerName"] = playerName;
}

}  // namespace tvm
