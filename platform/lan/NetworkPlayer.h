#pragma once
// The behaviour of a connection's player object, present on host and client. Its commands and
// client calls are registered with the manager, each under its hash, with a handler that reads the
// arguments and writes what they carry; the manager runs the handler on the main thread when the
// message arrives. A handler returns kTaken, or why it refused the message (its arguments are not
// exactly one well-formed set, or what they carry is not the peer's to send): the message is then
// dropped and counted in the manager's summary of dropped messages.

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
    /// A handler's answer: empty when it took the message, else why not ("with malformed
    /// arguments", "out of its archer's turn").
    using Handler = std::function<std::string(NetworkPlayer&, NetReader&)>;
    static inline const std::string kTaken;
    static inline const std::string kMalformed = "with malformed arguments";
    struct Entry {
        std::uint16_t type = 0;  // NetMessage::kCommand or kClientCall
        std::string name;
        Handler handler;
    };

    /// The object's network id, the same on host and client.
    std::uint32_t netId = 0;
    /// The manager that made it (null once the manager is gone).
    NetworkManager* manager = nullptr;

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
