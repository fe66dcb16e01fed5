#pragma once
// The online scene's connection controller: the name entry, the connection to the room service,
// the lobby with its list of rooms that wait for a second player, creating and joining rooms, the
// start of the duel once both players are in one room, the message box, the loss and return of
// either phone's connection, the back key in every menu state of the scene, and every way out of
// the scene, each after the leave sequence.
//
// The room's master (the phone that made the room) plays Tovin; the other phone plays Murak.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "duel/NetDuelConnection.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Routine.h"
#include "platform/rooms/RoomClient.h"

namespace tvm {

class AudioSource;
class Button;
class InputField;
class Label;
class SendVariable;
class interstitialAds;
class pauseScript_roomnet;

class myRoomnetScript : public NetDuelConnection, public rooms::RoomListener, public EngineSystem {
    TVM_COMPONENT_UNIQUE(myRoomnetScript)
public:
    static constexpr const char* kEnterNameText = "Please Enter your name and press start button.";
    static constexpr const char* kNameTooShortText = "Please enter your name";
    static constexpr const char* kConnectingText = "Connecting please wait";
    static constexpr const char* kConnectedText = "Connection established sucessfully";
    static constexpr const char* kNoRoomsText =
        "No players are online at present. Create your own room and wait for others to join. You may call your "
        "friends to join.";
    static constexpr const char* kRoomsText =
        "The following players are online now. Click any name to join the player.";
    static constexpr const char* kCreatingText = "Creating room...please wait";
    static constexpr const char* kCreatedText = "Room created successfully! Please wait for other to join your room.";
    static constexpr const char* kJoiningText = "Joining room... Please wait.";
    static constexpr const char* kRoomFullText =
        "Two players have already playing in this room. You can create your own room to wait for another player to "
        "play with you.";
    static constexpr const char* kLeavingText = "Leaving. Please wait...";
    static constexpr const char* kLeavingDotsText = "Leaving... Please wait.";
    static constexpr const char* kRestartingText = "Restarting... Please wait.";
    static constexpr const char* kReconnectedText = "Game successfully reconnected!";
    static constexpr const char* kIlostText =
        "Sorry! Disconnected from server due to poor internet connection. Reconnecting...please wait for at least two "
        "minutes.";
    static constexpr const char* kDuelLostText =
        "Sorry! The duel was lost: the server restarted without its room. Create a room or join one to play again.";
    /// The game version every lobby and room of this build is kept under.
    static constexpr const char* kGameVersion = "0.0.1";
    /// A room's number is drawn from [kRoomNumberLow, kRoomNumberHigh).
    static constexpr int kRoomNumberLow = 1;
    static constexpr int kRoomNumberHigh = 9999;
    /// How long a room keeps a dropped player's place, and an empty room, in ms.
    static constexpr int kRoomTtlMs = 300000;

    GameObject* roomnetPanel = nullptr;
    GameObject* roomnetConnectPanel = nullptr;
    GameObject* roomnetLobbyPanel = nullptr;
    /// The name entry field; its text is the player's name.
    InputField* nameInputField = nullptr;
    GameObject* messageTextBack = nullptr;
    Label* messageText = nullptr;
    GameObject* button_OK = nullptr;
    Label* hiText = nullptr;
    Button* createRoomButton = nullptr;
    /// The room button every listed room is copied from; after creating a room it shows its name.
    Button* roomNameButton = nullptr;
    std::vector<Button*> roomButtonList;
    /// The scrolling list the room buttons go in.
    GameObject* ScrollContent = nullptr;
    /// The room this phone made; empty until then.
    std::string roomName;
    GameObject* quitPanel = nullptr;
    GameObject* leftPanelQuitMenu = nullptr;
    GameObject* playerLeftPanel = nullptr;
    Label* leftPlayer = nullptr;
    /// 0 normal; 1 a player is gone; 2 the room is complete again; 3 and 4 the reconnect data.
    int disConnected = 0;
    /// "iLeft" after this phone lost its connection, "heLeft" after the other player left.
    std::string whoLeft;
    /// The room's master when the duel began.
    std::optional<rooms::RoomPlayer> masterPlayer;
    /// The duel's own objects and the message layer's object; hidden until the duel begins.
    GameObject* gameManager = nullptr;
    GameObject* sendVariable = nullptr;
    /// The duel's pieces in the world that belong to the duel alone (the turn marker and the wind
    /// gauge); hidden with the duel's interface until the duel begins.
    std::vector<GameObject*> duelWorld;
    pauseScript_roomnet* quitPauseScript = nullptr;
    SendVariable* variableScript = nullptr;
    interstitialAds* interstitial = nullptr;
    AudioSource* Sound_click = nullptr;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void declareOperations(Operations& ops) override;
    void describe(nlohmann::json& out) const override;
    /// Frame step 1: delivers what the room service sent since the last frame.
    void afterInput(Engine&) override;

    void onClick_ConnectToRoomnet();
    void OnClick_CreateRoom();
    void OnClick_JoinRoom();
    void button_msgClose();
    void button_quit();
    void button_quit_yes();
    void button_quit_no();
    void button_leftRoom_restart();
    void button_leftRoom_home();
    void playerLeftPanelBack();
    void button_leftPanel_quit();
    void button_leftPanelQuit_yes();
    void button_leftPanelQuit_no();

    /// Shows the message box with the text; the OK button only when okButton is set.
    void messageBoxFunction(const std::string& message, bool okButton);
    /// Shows the message box for a second, then hides it when isFleet is set.
    Routine FleetingMessageBoxFunc(std::string message, bool isFleet);
    /// The keep-list reset of the settings store.
    void DeleteAllDataFunction();
    /// Leaves the room (keeping the place), the lobby and the service, in that order.
    void leaveSequence();

    /// The room service's client of this scene.
    rooms::RoomClient& roomClient() { return client_; }
    const rooms::RoomClient& roomClient() const { return client_; }
    /// The settings the client connects with (the build's, with the server to start on this machine).
    rooms::RoomClient::Settings serviceSettings;
    /// The player's name as typed.
    std::string typedName() const;
    /// The nickname at this index of the room's player list (0 the master, 1 the other player).
    std::string nicknameAt(std::size_t index) const;

    bool ownsSide(DuelSide side) const override;
    std::string playerName(DuelSide side) const override;
    void leaveDuel(bool exitApp) override;

    // The room service's callbacks.
    void onConnectedToMaster() override;
    void onJoinedLobby() override;
    void onRoomListUpdate(const std::vector<rooms::RoomInfo>& rooms) override;
    void onCreatedRoom() override;
    void onCreateRoomFailed(int code, const std::string& message) override;
    void onJoinedRoom() override;
    void onJoinRoomFailed(int code, const std::string& message) override;
    void onPlayerEnteredRoom(const rooms::RoomPlayer& player) override;
    void onPlayerLeftRoom(const rooms::RoomPlayer& player) override;
    void onDisconnected(const std::string& cause) override;
    void onCall(const rooms::RoomPlayer& sender, std::uint32_t viewId, const std::string& method,
                const std::vector<rooms::CallArg>& args) override;

private:
    void click();
    void begin();
    void backKey();
    void reconnectionStep();
    /// A player of the room is there now (its place taken, not only kept).
    bool activeInRoom(std::uint32_t actor) const;
    /// Both players are in the room again, with the duel's master as the room's master.
    bool roomCompleteAgain() const;
    /// The end of a reconnection: the panels go, the duel resumes on both and says so.
    void reconnected();
    /// A loss begins (again): what a rejoin exchanged before is forgotten.
    void lossBegins();
    /// The room is gone for good: back to a fresh lobby, saying so.
    void duelLost();
    void rememberPlayers();
    void leaveTo(const char* sceneName);
    bool isMaster() const;

    rooms::RoomClient client_;
    Engine* engine_ = nullptr;
    /// This phone's place in the room when the duel began.
    std::uint32_t ownActor_ = 0;
    /// The players' nicknames by index, kept while the connection is down.
    std::array<std::string, 2> nicknames_;
    /// This rejoin's shot count, and this phone's reconnect data, have been sent.
    bool countSent_ = false;
    bool dataSent_ = false;
    /// A message that the lobby's room list must not replace until its OK is pressed.
    bool keepMessage_ = false;
};

}  // namespace tvm
