#pragma once
// The behaviour of a connection's player object, present on host and client. A kind of player
// registers its commands and client calls, each under its hash, with a handler that reads the
// arguments and writes what they carry; the manager runs the handler on the main thread when the
// message arrives. A handler returns false when the arguments are not exactly one well-formed set:
// the message is then dropped with a log line.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/core/Component.h"

namespace tvm {

class NetReader;
class NetworkManager;

class NetworkPlayer : public Component {
public:
    using Handler = std::function<bool(NetworkPlayer&, NetReader&)>;
    struct Entry {
        std::uint16_t type = 0;  // NetMessage::kCommand or kClientCall
        std::string name;
        Handler handler;
    };

    /// The object's network id, the same on host and client.
    std::uint32_t netId = 0;
    /// The manager that made it (null once the manager is gone).
    NetworkManager* manager = nullptr;

    /// Registers a command's (client to host) or client call's (host to client) handler.
    static void registerHandler(std::uint32_t hash, std::uint16_t type, std::string name, Handler handler);
    /// The handler registered under a hash, or null.
    static const Entry* findHandler(std::uint32_t hash);

    /// Sends a command to the host; refused (logged) on a phone that is not a connected client.
    void sendCommand(const std::string& name, std::uint32_t hash, std::span<const std::uint8_t> args);
    /// Sends a client call to the client; refused (logged) on a phone that does not host.
    void sendClientCall(const std::string& name, std::uint32_t hash, std::span<const std::uint8_t> args);

    void onDestroy() override;

protected:
    NetworkPlayer() = default;
    NetworkPlayer(const NetworkPlayer&) = default;
};

}  // namespace tvm
