#pragma once
// The local-network scene's connection controller: the connection panel with the name field and
// the role buttons, the message box, the quit panel of the connection phase, the start of the duel
// once both names are known, the back key in every menu state of the scene, and the way a phone
// leaves a connected game. When the connection is lost during the duel it says so, and the duel
// stays between its two phones: the first player stops announcing and hosting, the second stops
// looking for games. A connection that fails before the duel begins is said too, and the first
// player waits for another while the second looks again.

#include <string>

#include "duel/NetDuelConnection.h"

namespace tvm {

class AudioSource;
class InputField;
class Label;
class hostnet_pauseScript;
class hostnet_sendVariable;
class interstitialAds;
class netDiscovery;

class myHostnetScript : public NetDuelConnection {
    TVM_COMPONENT_UNIQUE(myHostnetScript)
public:
    static constexpr const char* kStartText =
        "Connect two mobile with hotspot/wifi. Enter your name. Press 1st Player from one device and press 2nd "
        "Player from another device.";
    static constexpr const char* kEmptyNameText = "Please enter your name and then press the buttons";
    static constexpr const char* kHostingText =
        "Please press Player2 button from the other device after connecting both devices through hotspot/wifi.";
    static constexpr const char* kLeavingText = "Leaving. Please wait...";
    static constexpr const char* kOtherLeftText = "The other player has left the game.";
    static constexpr const char* kWaitingAgainText =
        "The other device did not finish joining. Waiting for a player to press 2nd Player...";
    static constexpr const char* kLookingAgainText = "The game found did not answer. Still looking for a game...";
    static constexpr const char* kCannotHostText =
        "This device cannot start a game on the network. Check the Wi-Fi or hotspot and try again.";
    static constexpr const char* kCannotListenText =
        "This device cannot look for a game on the network. Check the Wi-Fi or hotspot and try again.";

    GameObject* hostnetPanel = nullptr;
    /// The name entry field; its text is the player's own name.
    InputField* nameInputField = nullptr;
    GameObject* messageTextBack = nullptr;
    Label* messageText = nullptr;
    GameObject* button_OK = nullptr;
    GameObject* quitPanel = nullptr;
    /// The duel's interface; hidden until the duel starts.
    GameObject* gameManager = nullptr;
    hostnet_pauseScript* quitPauseScript = nullptr;
    netDiscovery* myDiscoveryCode = nullptr;
    /// The other player's name; empty until the name exchange brings it.
    std::string oppositePlayerName;
    /// Set when both names are known; starts the duel once.
    bool gameCanStart = false;
    /// Name labels of the first player (Tovin's side) and the second (Murak's side).
    Label* player1_name = nullptr;
    Label* player2_name = nullptr;
    AudioSource* Sound_click = nullptr;
    interstitialAds* interstitial = nullptr;

    void awake() override;
    void start() override;
    void update() override;
    void declareOperations(Operations& ops) override;
    void describe(nlohmann::json& out) const override;

    /// Shows the message box with the text; the OK button only when okButton is set.
    void messageBoxFunction(const std::string& message, bool okButton);
    /// Hides the message box.
    void button_msgClose();
    /// The quit panel of the connection phase, with an interstitial advertisement.
    void button_quit();
    /// Leaves for the front page.
    void button_quit_yes();
    /// Closes the quit panel.
    void button_quit_no();
    /// Ends a connected game: stops hosting or the client, marks the player object for removal,
    /// resets the role, then loads the front page, or exits the app when exitApp is set.
    void leaveConnectedGame(bool exitApp);
    /// The player's own name (the name field's text).
    std::string ownName() const;

    /// The first player hosts and plays Tovin; the second plays Murak.
    bool ownsSide(DuelSide side) const override;
    /// The names on the duel screen.
    std::string playerName(DuelSide side) const override;
    void leaveDuel(bool exitApp) override { leaveConnectedGame(exitApp); }

private:
    void click();
    void startDuel();
    void backKey();
    bool inDuel() const;
    void watchConnection();

    hostnet_sendVariable* variables_ = nullptr;
    int connectionsLostSeen_ = 0;
    int joinsTimedOutSeen_ = 0;
    int connectsFailedSeen_ = 0;
};

}  // namespace tvm
