#pragma once
// The connection's player object, on both phones: it runs the name exchange, carries the
// duel's commands (second player to first) and client calls (first player to second), and removes
// itself when the leave sequence marks it. A phone sends the command or the client call of a
// message by its role; a handler acts only on the phone of the role the message is meant for, and
// only on what the intake takes from the other phone. Once the names are exchanged, each phone
// sends its own name again every few seconds, which keeps the line alive: a phone that has shown it
// does so and then falls silent has gone.

#include <chrono>
#include <string>
#include <type_traits>

#include "lan/HostnetMessages.h"
#include "platform/core/WallClock.h"
#include "platform/lan/NetworkPlayer.h"

namespace tvm {

class NetworkManager;
class hostnet_sendVariable;
class myHostnetScript;
class netDiscovery;

class connectionDone : public NetworkPlayer {
    TVM_COMPONENT_UNIQUE(connectionDone)
public:
    netDiscovery* myDiscoveryCode = nullptr;
    myHostnetScript* MyHostnetScript = nullptr;
    hostnet_sendVariable* variableScript = nullptr;
    /// Set once this phone has finished the name exchange.
    bool mySwitch = false;
    /// Set by the leave sequence; the object removes itself in its next frame.
    bool destroyMe = false;

    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;

    /// Sends a message of the catalogue as this phone's role sends it: the client call from the
    /// first player, the command from the second. Nothing is sent before the role is taken.
    template <class A>
    void send(const DuelMessage<A>& message, const std::type_identity_t<A>& arguments) {
        NetWriter w;
        LanArguments::write(w, arguments);
        sendBytes(message.lan, w);
    }

    /// Registers the handlers of the fourteen commands and client calls with the manager.
    static void registerHandlers(NetworkManager& manager);
    /// The other phone's name arrived: the name exchange's, or, after it, the line kept alive.
    void heardName(const std::string& name);

private:
    using Clock = WallClock;

    void sendBytes(const LanMessageNames& names, const NetWriter& arguments);
    void exchanged();
    void keepAlive(const std::string& own);

    Clock::time_point lastKeepalive_{};
    Clock::time_point lastNameHeard_{};
    int spacedNames_ = 0;
};

}  // namespace tvm
