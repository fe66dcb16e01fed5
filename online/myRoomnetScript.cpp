#include "online/myRoomnetScript.h"

#include <nlohmann/json.hpp>

#include "duel/PauseMenu.h"
#include "frontend/StoredSettings.h"
#include "online/RoomnetLobbyReturn.h"
#include "online/SendVariable.h"
#include "online/pauseScript_roomnet.h"
#include "online/powerArrow_roomnet.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Configuration.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NetworkTape.h"
#include "platform/rooms/LogText.h"
#include "platform/core/Random.h"
#include "platform/rooms/RoomLimits.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "social/interstitialAds.h"

namespace tvm {
namespace {

void setText(Label* l, const std::string& text) {
    if (l) l->setText(text);
}

// Counts characters rather than bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
// left out. "Zoë" is four bytes, one of them a continuation byte, so the result is 3.
std::size_t codePoints(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The longest start of the text that fits in maxBytes without splitting a character.
std::string cutToBytes(const std::string& utf8, std::size_t maxBytes) {
    if (utf8.size() <= maxBytes) return utf8;
    // Steps back while the first byte to be dropped is a continuation byte, as the cut would then
    // fall inside a character. With "aé" (61 C3 A9) and a limit of 2, byte 2 is A9, so end moves
    // to 1 and "a" is returned. Indexing at maxBytes is valid because shorter texts returned
    // above.
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    return utf8.substr(0, end);
}

void setButtonLabel(Button* b, const std::string& text) {
    if (Label* l = b ? b->label() : nullptr) l->setText(text);
}

// Gives an empty string when there is no button or it has no label.
std::string buttonLabel(const Button* b) {
    const Label* l = b ? b->label() : nullptr;
    return l ? l->text() : std::string();
}

}  // namespace

void myRoomnetScript::awake() {
    // Nothing of the duel reacts before the duel begins.
    quitPauseScript = requiredComponent<pauseScript_roomnet>("pauseScript_roomnet");
    variableScript = requiredComponent<SendVariable>("SendVariable");
    if (quitPauseScript) quitPauseScript->isPaused = true;
    std::string program;
    if (const auto* c = engine().service<Configuration>()) {
        program = c->text("rooms.serverProgram");
        serviceSettings = rooms::RoomClient::settingsFrom(*c, program);
    }
    client_.setTape(engine().service<NetworkTape>());
    engine_ = &engine();
    engine_->addSystem(this);
}

// The engine holds a plain pointer to this component, so it has to be removed before the object
// goes away. Clearing engine_ makes a second call do nothing.
void myRoomnetScript::onDestroy() {
    if (engine_) engine_->removeSystem(this);
    engine_ = nullptr;
}

void myRoomnetScript::start() {
    DeleteAllDataFunction();
    messageBoxFunction(kEnterNameText, false);
    show(roomnetConnectPanel, true);
    for (GameObject* o : {roomnetLobbyPanel, quitPanel, leftPanelQuitMenu, playerLeftPanel, gameManager, sendVariable})
        show(o, false);
    for (GameObject* o : duelWorld) show(o, false);
    GameObject* clickObject = required(PauseMenu::Names::kClickSound);
    Sound_click = clickObject ? clickObject->getComponent<AudioSource>() : nullptr;
    interstitial = scene().findComponent<interstitialAds>();
    disConnected = 0;
    whereIam = "inRoomnetConnectStillNoButtonPressed";
    if (GameObject* back = scene().find(RoomnetLobbyReturn::kObjectName)) {
        // Back from a duel that was lost: connect under the same name, to the lobby.
        auto* r = back->getComponent<RoomnetLobbyReturn>();
        const std::string name = r ? r->playerName : std::string();
        scene().destroy(*back);
        if (nameInputField && !name.empty()) {
            nameInputField->setText(name);
            keepMessage_ = true;
            const std::string typed = typedName();
            messageBoxFunction(kConnectingText, false);
            client_.setNickname(cutToBytes(typed, rooms::RoomLimits::kMaxNickname));
            client_.setGameVersion(kGameVersion);
            client_.connect(serviceSettings);
            whereIam = "inRoomnetConnect";
        }
    }
}

// The room callbacks below run inside this poll, so they change the scene's state at this step of
// the frame and not at arbitrary moments.
void myRoomnetScript::afterInput(Engine&) { client_.poll(*this); }

void myRoomnetScript::DeleteAllDataFunction() { StoredSettings::resetKeepList(engine().settings()); }

std::string myRoomnetScript::typedName() const { return nameInputField ? nameInputField->text() : std::string(); }

void myRoomnetScript::click() {
    if (Sound_click) Sound_click->play();
}

void myRoomnetScript::messageBoxFunction(const std::string& message, bool okButton) {
    show(messageTextBack, true);
    setText(messageText, message);
    show(button_OK, okButton);
}

// The message is taken by value because the routine goes on after its caller has returned; a
// reference to a temporary text would be dangling after the wait.
Routine myRoomnetScript::FleetingMessageBoxFunc(std::string message, bool isFleet) {
    messageBoxFunction(message, false);
    co_await WaitSeconds{1};
    if (isFleet) show(messageTextBack, false);
}

// ---- the connection and the lobby

void myRoomnetScript::onClick_ConnectToRoomnet() {
    click();
    const std::string name = typedName();
    // The minimum is two characters, not two bytes: "é" takes two bytes but counts as one and is
    // refused.
    if (codePoints(name) < 2) {
        messageBoxFunction(kNameTooShortText, false);
    } else if (!client_.isConnected()) {
        messageBoxFunction(kConnectingText, false);
        // Nickname and version are set before connect so that they are in place when the
        // connection is made. Only the nickname is cut to the service's limit; the greeting and
        // the room name use the full typed text.
        client_.setNickname(cutToBytes(name, rooms::RoomLimits::kMaxNickname));
        client_.setGameVersion(kGameVersion);
        client_.connect(serviceSettings);
    }
    // Set even when the name was too short. From here on onDisconnected reports a lost connection
    // instead of ignoring it.
    whereIam = "inRoomnetConnect";
}

void myRoomnetScript::onConnectedToMaster() {
    messageBoxFunction(kConnectedText, false);
    Log::debug(client_.nickname());
    // A connection made again to take back a place in the duel's room stays out of the lobby:
    // the room list would fill the message box over the duel.
    if (disConnected == 0) client_.joinLobby();
}

void myRoomnetScript::onJoinedLobby() {
    show(roomnetConnectPanel, false);
    show(roomnetLobbyPanel, true);
    setText(hiText, "Hi " + typedName() + "!");
    if (roomNameButton) {
        roomNameButton->interactable = false;
        setButtonLabel(roomNameButton, "");
        // An empty slot says nothing; the template shows again with the player's own room.
        show(&roomNameButton->gameObject(), false);
    }
    if (keepMessage_)
        messageBoxFunction(kDuelLostText, true);
    else
        messageBoxFunction("", false);
}

void myRoomnetScript::onRoomListUpdate(const std::vector<rooms::RoomInfo>& rooms) {
    // The lobby's list is for finding a room; in a room, and during the duel, it changes nothing.
    if (client_.inRoom() || disConnected != 0) return;
    for (Button* b : roomButtonList) {
        show(&b->gameObject(), false);
        scene().destroy(b->gameObject());
    }
    roomButtonList.clear();
    for (const rooms::RoomInfo& room : rooms) {
        if (room.name == roomName || room.playerCount != 1 || !roomNameButton) continue;
        GameObject& copy = scene().instantiate(roomNameButton->gameObject(), ScrollContent);
        Button* b = copy.getComponent<Button>();
        if (!b) continue;
        roomButtonList.push_back(b);
        setButtonLabel(b, room.name);
        b->interactable = true;
        copy.setActive(true);
    }
    // A message that waits for its OK (why the last duel was lost) stays until it is read.
    if (roomButtonList.empty()) {
        // The text asks the player to make a room: the button to make it shows again.
        if (createRoomButton) show(&createRoomButton->gameObject(), true);
        if (!keepMessage_) messageBoxFunction(kNoRoomsText, false);
    } else {
        if (createRoomButton) show(&createRoomButton->gameObject(), false);
        if (!keepMessage_) messageBoxFunction(kRoomsText, false);
    }
    Log::debug(std::to_string(rooms.size()));
}

void myRoomnetScript::OnClick_CreateRoom() {
    click();
    if (!client_.isConnected()) return;
    // The upper bound is exclusive, so the number runs from 1 to 9998: "Ana" with a draw of 42
    // makes "Ana42". The name is stored before the request because onCreatedRoom shows it and
    // onRoomListUpdate filters by it.
    roomName = typedName() + std::to_string(engine().random().range(kRoomNumberLow, kRoomNumberHigh));
    messageBoxFunction(kCreatingText, false);
    rooms::RoomOptions options;
    options.isVisible = true;
    options.isOpen = true;
    options.maxPlayers = 2;
    // Both times are 300000 ms, five minutes: a dropped player can take the place back within that
    // time, and the room itself survives that long if both phones are gone.
    options.playerTtlMs = kRoomTtlMs;
    options.emptyRoomTtlMs = kRoomTtlMs;
    client_.joinOrCreateRoom(roomName, options);
}

// Shows the new room on the template button, which stays not interactable, so the player sees the
// room but cannot press it to join. The create button is hidden while the player waits; list
// updates are ignored inside a room and do not bring it back.
void myRoomnetScript::onCreatedRoom() {
    messageBoxFunction(kCreatedText, false);
    setButtonLabel(roomNameButton, roomName);
    if (roomNameButton) show(&roomNameButton->gameObject(), true);
    if (createRoomButton) show(&createRoomButton->gameObject(), false);
}

void myRoomnetScript::onCreateRoomFailed(int, const std::string& message) {
    messageBoxFunction("Room creation failed due to " + message + ". Poor or no internet connection.", true);
}

void myRoomnetScript::OnClick_JoinRoom() {
    click();
    messageBoxFunction(kJoiningText, false);
    // A player waiting in a room of their own has to give it up before joining another.
    if (client_.inRoom()) client_.leaveRoom(true);
    const UiSystem* ui = engine().system<UiSystem>();
    client_.joinRoom(buttonLabel(ui ? ui->currentSelected() : nullptr));
    if (client_.countOfPlayersInRooms() > 1) {
        messageBoxFunction(kRoomFullText, false);
        if (createRoomButton) show(&createRoomButton->gameObject(), true);
    }
}

void myRoomnetScript::onJoinRoomFailed(int code, const std::string& message) {
    if (disConnected != 0 && whoLeft == "iLeft" && !client_.canRejoin()) {
        // The server has no place to give back (a new server, a place kept too long): waiting
        // would never end.
        Log::info("room service: the duel's room cannot be rejoined (" + rooms::LogText::quoted(message) + ")");
        duelLost();
        return;
    }
    messageBoxFunction("Couldn't join due to " + message + " return code: " + std::to_string(code), true);
}

// ---- the duel's beginning, and losing and regaining a player

void myRoomnetScript::rememberPlayers() {
    const auto& players = client_.playerList();
    // Bounded by both sizes. When the list is shorter than the array, the remaining slots keep
    // their earlier names, so with one player listed slot 1 still holds the last known one.
    for (std::size_t i = 0; i < nicknames_.size() && i < players.size(); ++i) nicknames_[i] = players[i].nickname;
}

// Undoes the hiding done in start and the pause set in awake. The joining phone gets here from
// onJoinedRoom, the phone that made the room from onPlayerEnteredRoom.
void myRoomnetScript::begin() {
    show(roomnetPanel, false);
    show(gameManager, true);
    for (GameObject* o : duelWorld) show(o, true);
    show(sendVariable, true);
    show(messageTextBack, false);
    if (quitPauseScript) quitPauseScript->isPaused = false;
    whereIam = "inGame";
}

void myRoomnetScript::onJoinedRoom() {
    if (disConnected == 0) {
        if (const rooms::RoomPlayer* m = client_.masterClient()) masterPlayer = *m;
        if (const rooms::RoomPlayer* me = client_.localPlayer()) ownActor_ = me->actor;
        rememberPlayers();
        if (!client_.isMasterClient()) begin();
    } else if (disConnected == 1) {
        Log::info("room service: the duel's room is taken back");
        disConnected = 2;
    }
}

void myRoomnetScript::onPlayerEnteredRoom(const rooms::RoomPlayer& player) {
    if (disConnected != 0)
        Log::info("room service: " + rooms::LogText::quoted(player.nickname) + " is back in the room (reconnection state " +
                  std::to_string(disConnected) + ")");
    rememberPlayers();
    if (disConnected == 0) {
        if (const rooms::RoomPlayer* m = client_.masterClient()) masterPlayer = *m;
        if (const rooms::RoomPlayer* me = client_.localPlayer()) ownActor_ = me->actor;
        begin();
    } else if (disConnected == 1) {
        disConnected = 2;
    } else if (disConnected >= 2) {
        // Back on a new connection while this phone took it for still there (the server had not
        // yet found its old one dead): what was sent to the old one never arrived, so it goes again.
        countSent_ = dataSent_ = false;
        if (whoLeft == "heLeft") disConnected = 2;
    }
}

void myRoomnetScript::onDisconnected(const std::string& cause) {
    if (whereIam == "inRoomnetConnectStillNoButtonPressed") return;
    messageBoxFunction("Disconnected from server due to " + cause + ". Poor or no internet connection.", true);
    if (disConnected != 0 && cause != "ClientDisconnect") {
        // Lost again while a reconnection was under way (a rejoin that did not get through, or
        // the phone that stayed lost its own connection): this phone must now take its place back.
        setText(leftPlayer, kIlostText);
        whoLeft = "iLeft";
        disConnected = 1;
        lossBegins();
        client_.reconnectAndRejoin();
        return;
    }
    if (whereIam != "inGame" && whereIam != "inPauseState") {
        // Lost in the lobby or in a room still waiting for its second player: back to the name
        // entry, whose "Start" connects again; the lobby's buttons need a connection.
        if (!gameManager || !gameManager->activeSelf()) {
            show(roomnetLobbyPanel, false);
            show(roomnetConnectPanel, true);
        }
        return;
    }
    if (quitPauseScript) quitPauseScript->isPaused = true;
    show(playerLeftPanel, true);
    setText(leftPlayer, kIlostText);
    whereIam = "inLeftPanel";
    whoLeft = "iLeft";
    client_.reconnectAndRejoin();
    disConnected = 1;
    lossBegins();
}

void myRoomnetScript::onPlayerLeftRoom(const rooms::RoomPlayer& player) {
    Log::info("room service: " + rooms::LogText::quoted(player.nickname) + " left the room (reconnection state " +
              std::to_string(disConnected) + ")");
    if (quitPauseScript) quitPauseScript->isPaused = true;
    show(playerLeftPanel, true);
    setText(leftPlayer,
            "Sorry! " + player.nickname + " has disconnected. Reconnecting...please wait for at least two minutes.");
    whereIam = "inLeftPanel";
    disConnected = 1;
    whoLeft = "heLeft";
    lossBegins();
}

void myRoomnetScript::update() {
    if (engine().input().backPressed()) backKey();
    reconnectionStep();
}

bool myRoomnetScript::activeInRoom(std::uint32_t actor) const {
    for (const rooms::RoomPlayer& p : client_.playerList())
        if (p.actor == actor) return p.active;
    return false;
}

bool myRoomnetScript::roomCompleteAgain() const {
    if (!masterPlayer || !client_.inRoom()) return false;
    const rooms::RoomPlayer* master = client_.masterClient();
    if (!master || master->actor != masterPlayer->actor) return false;
    for (const rooms::RoomPlayer& p : client_.playerList())
        if (p.actor != ownActor_ && !p.active) return false;
    return client_.playerList().size() >= 2;
}

void myRoomnetScript::lossBegins() {
    countSent_ = dataSent_ = false;
    if (variableScript) variableScript->forgetRejoin();
}

void myRoomnetScript::reconnectionStep() {
    // Asked again every frame; the client sends one request until it is answered. A phone that is
    // still in the room waits there for the other player to come back.
    if (disConnected == 1 && !client_.inRoom()) client_.reconnectAndRejoin();
    if (disConnected == 2 && masterPlayer) {
        // Only a player who is there can be made master: while the duel's master is still away
        // (both phones dropped), the request waits for it.
        const rooms::RoomPlayer* master = client_.masterClient();
        if ((!master || master->actor != masterPlayer->actor) && activeInRoom(masterPlayer->actor))
            client_.setMasterClient(masterPlayer->actor);
    }
    // Once both are back, each phone tells the other how many shots it has landed, before any
    // reconnect data, so that the phone that has missed a shot can take it from the other.
    const bool complete = disConnected >= 2 && roomCompleteAgain();
    if (complete && !countSent_ && variableScript) {
        variableScript->sendShotCount(whoLeft == "iLeft");
        countSent_ = true;
    }
    if (disConnected == 2 && whoLeft == "heLeft" && complete) {
        disConnected = 3;
        if (variableScript) variableScript->sendReconnectData = true;
    }
    // The phone that stayed has sent its data; it goes on once the other has settled: its own
    // data arrives (a phone that tells its count), or it resumes (one that does not).
    if (whoLeft == "heLeft" && disConnected == 4 && variableScript) {
        if (variableScript->reconnectDataWaiting()) {
            variableScript->settleByShotCounts(false);
            reconnected();
        } else if (variableScript->otherResumed) {
            reconnected();
        }
    }
    if (whoLeft == "iLeft" && disConnected == 2 && complete && variableScript && variableScript->otherShotsLanded >= 0) {
        // The other phone tells its count: it settles by the counts too, so it needs this
        // phone's data, whether it stayed or came back as well.
        if (!dataSent_) {
            variableScript->sendReconnectDataNow();
            dataSent_ = true;
        }
        if (variableScript->reconnectDataWaiting()) {
            variableScript->settleByShotCounts(!variableScript->otherLeftToo);
            reconnected();
        }
    }
    if (whoLeft == "iLeft" && disConnected == 2 && variableScript && variableScript->otherResumed &&
        !variableScript->reconnectDataWaiting()) {
        // The other phone has gone on with this phone's data, as a phone does that never heard
        // this one's count: both now hold this phone's duel.
        reconnected();
    }
    if (whoLeft == "iLeft" && disConnected == 3) {
        // The data of a phone that stayed and does not tell its count: its duel is taken.
        if (variableScript) variableScript->settleAfterRejoin();
        reconnected();
    }
}

void myRoomnetScript::reconnected() {
    disConnected = 0;
    lossBegins();
    show(leftPanelQuitMenu, false);
    show(playerLeftPanel, false);
    if (quitPauseScript) quitPauseScript->resumeButtonPressed();
    startRoutine(FleetingMessageBoxFunc(kReconnectedText, true));
}

void myRoomnetScript::duelLost() {
    // A fresh scene for the next duel, connected under the same name and in the lobby; the
    // object that says so outlives this scene.
    GameObject& back = scene().createObject(RoomnetLobbyReturn::kObjectName);
    back.addComponent<RoomnetLobbyReturn>().playerName = typedName();
    back.setPersistent(true);
    leaveTo("TvM_Roomnet");
}

// ---- the calls of the other phone

void myRoomnetScript::onCall(const rooms::RoomPlayer&, std::uint32_t viewId, const std::string& method,
                             const std::vector<rooms::CallArg>& args) {
    bool taken = false;
    if (variableScript && viewId == variableScript->viewId) taken = variableScript->receive(method, args);
    auto* power = requiredComponent<powerArrow_roomnet>("powerArrow_roomnet");
    if (power && viewId == power->viewId) taken = power->receive(method, args);
    if (!taken) Log::warning("room service: a call " + rooms::LogText::quoted(method) + " that this scene does not take was dropped");
}

// ---- the roles and the names

bool myRoomnetScript::isMaster() const {
    // The role is the one the duel began with, also while the service has made the other player
    // master for the time this phone was away.
    if (masterPlayer && ownActor_ != 0) return masterPlayer->actor == ownActor_;
    // Used until both the master and this phone's own actor number are recorded; an ownActor_ of 0
    // means not recorded.
    return client_.isMasterClient();
}

bool myRoomnetScript::ownsSide(DuelSide side) const {
    // Without this check a phone outside any room would count as not master and so appear to own
    // Murak's side.
    if (!masterPlayer && !client_.inRoom()) return false;
    return side == DuelSide::Tovin ? isMaster() : !isMaster();
}

// The live list comes first and the remembered names fill in when it is too short, as during a
// lost connection. An index beyond both gives an empty string.
std::string myRoomnetScript::nicknameAt(std::size_t index) const {
    const auto& players = client_.playerList();
    if (index < players.size()) return players[index].nickname;
    return index < nicknames_.size() ? nicknames_[index] : std::string();
}

std::string myRoomnetScript::playerName(DuelSide side) const { return nicknameAt(side == DuelSide::Tovin ? 0 : 1); }

// ---- panels and exits

void myRoomnetScript::leaveSequence() {
    client_.leaveRoom(true);
    client_.leaveLobby();
    client_.connect(serviceSettings);
    client_.disconnect();
}

// A null scene name means leaving the app instead of loading a scene. The leave sequence runs
// first in both cases, while the client still exists.
void myRoomnetScript::leaveTo(const char* sceneName) {
    leaveSequence();
    if (sceneName)
        engine().loadScene(sceneName);
    else
        engine().quit();
}

void myRoomnetScript::leaveDuel(bool exitApp) {
    messageBoxFunction(kLeavingText, false);
    leaveTo(exitApp ? nullptr : "FrontPage");
}

void myRoomnetScript::button_msgClose() {
    click();
    keepMessage_ = false;
    show(messageTextBack, false);
}

void myRoomnetScript::button_quit() {
    click();
    if (interstitial) interstitial->showInterstitialAd();
    show(quitPanel, true);
    // In this state a second press of the back key counts as "yes".
    whereIam = "inQuitMenu";
}

void myRoomnetScript::button_quit_no() {
    click();
    show(quitPanel, false);
    // Set even if the quit panel was opened before any connection attempt, so a later disconnect
    // is reported from then on.
    whereIam = "inRoomnetConnect";
}

void myRoomnetScript::button_quit_yes() {
    click();
    messageBoxFunction(kLeavingText, false);
    leaveTo("FrontPage");
}

void myRoomnetScript::playerLeftPanelBack() {
    setText(leftPlayer, kLeavingText);
    leaveTo("FrontPage");
}

void myRoomnetScript::button_leftRoom_restart() {
    click();
    setText(leftPlayer, kRestartingText);
    leaveTo("TvM_Roomnet");
}

void myRoomnetScript::button_leftRoom_home() {
    click();
    setText(leftPlayer, kLeavingDotsText);
    leaveTo("FrontPage");
}

void myRoomnetScript::button_leftPanelQuit_yes() {
    click();
    setText(leftPlayer, kLeavingDotsText);
    leaveTo(nullptr);
}

void myRoomnetScript::button_leftPanel_quit() {
    click();
    show(leftPanelQuitMenu, true);
    whereIam = "inLeftPanelQuitMenu";
}

// Returns to the waiting panel; the reconnection was never interrupted by the question.
void myRoomnetScript::button_leftPanelQuit_no() {
    click();
    show(leftPanelQuitMenu, false);
    whereIam = "inLeftPanel";
}

// Back opens the quit question and, pressed again, confirms it. From the connection menus that
// leads to "FrontPage"; from the player-left panel it quits the app. Other states, such as
// "inGame", are passed to the pause script.
void myRoomnetScript::backKey() {
    if (whereIam == "inRoomnetConnectStillNoButtonPressed" || whereIam == "inRoomnetConnect")
        button_quit();
    else if (whereIam == "inQuitMenu")
        button_quit_yes();
    else if (whereIam == "inLeftPanel")
        button_leftPanel_quit();
    else if (whereIam == "inLeftPanelQuitMenu")
        button_leftPanelQuit_yes();
    else if (quitPauseScript)
        quitPauseScript->backKey(whereIam);
}

// Each operation is registered under a text name that the compiler does not check against the
// method, so a rename has to keep the two in step. The lambdas hold this and must not run after
// the component is destroyed.
void myRoomnetScript::declareOperations(Operations& ops) {
    ops.add("onClick_ConnectToRoomnet", [this] { onClick_ConnectToRoomnet(); });
    ops.add("OnClick_CreateRoom", [this] { OnClick_CreateRoom(); });
    ops.add("OnClick_JoinRoom", [this] { OnClick_JoinRoom(); });
    ops.add("button_msgClose", [this] { button_msgClose(); });
    ops.add("button_quit", [this] { button_quit(); });
    ops.add("button_quit_yes", [this] { button_quit_yes(); });
    ops.add("button_quit_no", [this] { button_quit_no(); });
    ops.add("button_leftRoom_restart", [this] { button_leftRoom_restart(); });
    ops.add("button_leftRoom_home", [this] { button_leftRoom_home(); });
    ops.add("playerLeftPanelBack", [this] { playerLeftPanelBack(); });
    ops.add("button_leftPanel_quit", [this] { button_leftPanel_quit(); });
    ops.add("button_leftPanelQuit_yes", [this] { button_leftPanelQuit_yes(); });
    ops.add("button_leftPanelQuit_no", [this] { button_leftPanelQuit_no(); });
}

void myRoomnetScript::describe(nlohmann::json& out) const {
    out["whereIam"] = whereIam;
    out["disConnected"] = disConnected;
    out["whoLeft"] = whoLeft;
    out["roomName"] = roomName;
    out["masterPlayer"] = masterPlayer ? masterPlayer->nickname : std::string();
    out["roomButtons"] = roomButtonList.size();
    out["connected"] = client_.isConnected();
    out["inRoom"] = client_.inRoom();
    out["messageText"] = messageText ? messageText->text() : std::string();
    // Tests the whole hierarchy, so a box that is active under a hidden parent reports false.
    out["messageShown"] = messageTextBack && messageTextBack->activeInHierarchy();
}

}  // namespace tvm
