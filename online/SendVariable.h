#pragma once
// The message layer of the online duel: the shared duel variables and steps, carried as calls by
// name through the room service to the same object on the other phone, with the chat line and,
// after a reconnection, the resend of the last shot with the current points, scores and turns.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "duel/DuelMessages.h"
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
    /// What the other phone told of itself after the last rejoin: the shots it has landed (-1:
    /// nothing yet, as from a version of the game that does not tell), and whether it too had
    /// lost the room. While it is known, the other's reconnect data waits to be settled.
    int otherShotsLanded = -1;
    bool otherLeftToo = false;
    /// The other player resumed while this phone was still settling a rejoin.
    bool otherResumed = false;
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
    /// Tells the other phone the shots this phone has landed, and whether it lost the room.
    void sendShotCount(bool iLeft);
    /// Sends the reconnect data at once: the last shot sent, with this phone's points, scores and
    /// turn, and the state that says the data has arrived.
    void sendReconnectDataNow();
    /// Whether the other phone's reconnect data has arrived and waits to be settled.
    bool reconnectDataWaiting() const { return held_.landing; }
    /// Settles a rejoin with the reconnect data that waits: the phone that has landed fewer shots
    /// takes the other's duel and flies the shot it missed; with equal counts the phone that came
    /// back takes the duel of the one that stayed, and two phones that both came back keep their own.
    void settleByShotCounts(bool otherStayed);
    /// Forgets what the last rejoin exchanged.
    void forgetRejoin();

protected:
    void sendWindMessage(int newWind) override;
    void sendRestartMessage() override;
    void sendPauseMessage(int code) override;
    bool pauseStopsAim() const override { return true; }
    void sendAimMessage(float x, float y, int status) override;
    void sendLandingMessage() override;

private:
    /// The other phone's reconnect data, held until the rejoin is settled.
    struct HeldReconnectData {
        bool aim = false;
        double mouseX = 0, mouseY = 0;
        bool landing = false;
        double collX = 0, collY = 0;
        std::string objectName;
        int tovinPoint = 0, murakPoint = 0, tovinScore = 0, murakScore = 0;
        bool tovinTurn = true, murakTurn = false;
    };

    template <class A>
    void call(const DuelMessage<A>& message, const std::type_identity_t<A>& args);
    void sendCollisionPoint(double x, double y, const std::string& tag, int state);
    /// Whether what the other phone sends now is its reconnect data, to hold rather than apply.
    bool holdingForRejoin() const;
    void reconnectStep();
    void showPointsAndScores();
    std::string ownNickname() const;

    HeldReconnectData held_;
};

}  // namespace tvm
