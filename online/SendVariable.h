#pragma once
// The message layer of the online duel: the shared duel variables and steps, carried as calls by
// name through the room service to the same object on the other phone, with the chat line and,
// after a reconnection, the resend of the last shot with the current points, scores and turns.

#include <cstdint>
#include <string>
#include <vector>

#include "duel/NetDuelVariables.h"
#include "platform/rooms/RoomClient.h"

namespace tvm {

class InputField;
class myRoomnetScript;

class SendVariable : public NetDuelVariables {
    TVM_COMPONENT_UNIQUE(SendVariable)
public:
    /// Most characters of a chat line, typed or received; the rest of a longer one is dropped.
    static constexpr int kChatLimit = 60;

    /// The identity that calls to this object carry on both phones (scene data).
    std::uint32_t viewId = 1;
    /// The other phone's turn flags as the last landing message carried them.
    bool recon_tovinTurn = true;
    bool recon_murakTurn = false;
    /// The last shot sent, for the reconnect data.
    std::string Temp_objectName = "Empty";
    double Temp_SV_collX = 0;
    double Temp_SV_collY = 0;
    double Temp_mouseX = 0;
    double Temp_mouseY = 0;
    /// The reconnect data is due (set by the connection controller).
    bool sendReconnectData = false;
    /// The last chat line received, and whether it waits to be shown.
    std::string chat;
    bool chatReceived = false;
    GameObject* chatBox = nullptr;
    InputField* chatInput = nullptr;
    Label* myChat = nullptr;
    Label* hisChat = nullptr;
    /// The two names on the duel screen.
    Label* player1_name = nullptr;
    Label* player2_name = nullptr;
    myRoomnetScript* MyRoomnetScript = nullptr;

    void start() override;
    /// The chat, then the shared steps, then the reconnect data.
    void update() override;
    void declareOperations(Operations& ops) override;
    void describe(nlohmann::json& out) const override;

    void openChatButton();
    void closeChatButton();
    /// Sends the typed line (an empty one is not sent).
    void sendTextButton();
    /// Stores what a call of the other phone carries; false for a call this layer does not take
    /// or whose arguments are not the procedure's (dropped).
    bool receive(const std::string& method, const std::vector<rooms::CallArg>& args);
    /// On the phone that came back, once the reconnect data has arrived: when both phones were
    /// on the same turn, the shot the other phone never saw is dropped and this phone takes the
    /// other's points, scores and turn, so that both go on from the same point.
    void settleAfterRejoin();

protected:
    void sendWindMessage(int newWind) override;
    void sendRestartMessage() override;
    void sendPauseMessage(int code) override;
    bool pauseStopsAim() const override { return true; }
    void sendAimMessage(float x, float y, int status) override;
    void sendLandingMessage() override;

private:
    void call(const std::string& method, const std::vector<rooms::CallArg>& args);
    void sendCollisionPoint(double x, double y, const std::string& tag);
    void reconnectStep();
    void showPointsAndScores();
    std::string ownNickname() const;
};

}  // namespace tvm
