#pragma once
// The local-network layer's settings, supplied with the build ("lan.*" keys of the game's settings
// file): the game port the host listens on, and the discovery's broadcast port, key, version,
// sub-version, interval and data, and how long the layer waits on the other phone. Both phones must
// use the same ports and discovery values.

#include <cstdint>
#include <string>
#include <vector>

namespace tvm {

class Configuration;

struct LanSettings {
    std::uint16_t port = 47011;
    std::uint16_t broadcastPort = 47012;
    std::int32_t broadcastKey = 5183;
    std::int32_t broadcastVersion = 1;
    std::int32_t broadcastSubVersion = 1;
    double broadcastIntervalSec = 1.0;
    std::string broadcastData = "TovinVsMurak";
    /// Where announcements go: empty for every interface's broadcast address and the loopback
    /// broadcast address (so two games on one machine find each other), or one address.
    std::string broadcastAddress;
    /// How long a client waits for its host to accept the connection.
    double connectTimeoutSec = 3;
    /// How long a new connection may take to finish joining (the game says when it has).
    double joinTimeoutSec = 5;
    /// How long a joined peer that keeps the line alive may stay silent before it counts as gone.
    double silenceTimeoutSec = 10;
    /// How often this side keeps the line alive once joined.
    double keepaliveIntervalSec = 2;

    /// Reads the "lan.*" keys, keeping the defaults above for missing or unusable values (logged).
    static LanSettings from(const Configuration& configuration);
    /// The addresses announcements are sent to.
    std::vector<std::string> broadcastTargets() const;
};

}  // namespace tvm
