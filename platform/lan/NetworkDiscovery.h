#pragma once
// Broadcast discovery: a host announces itself on the broadcast port at the broadcast interval,
// with its broadcast key, version and sub-version; a listener hears announcements of its own key
// and version only and reports each with its sender's address. The sockets belong to the scene's
// NetworkManager, so they end when it is removed.

#include <cstdint>
#include <span>
#include <string>

#include "platform/core/Component.h"

namespace tvm {

class NetworkManager;

class NetworkDiscovery : public Component {
public:
    std::uint16_t broadcastPort = 0;
    std::int32_t broadcastKey = 0;
    std::int32_t broadcastVersion = 0;
    std::int32_t broadcastSubVersion = 0;
    /// Milliseconds between announcements.
    int broadcastInterval = 1000;
    std::string broadcastData;
    /// Whether this side announces (server) or listens (client).
    bool isServer = false;
    bool isClient = false;
    /// Whether initialize() found the manager's sockets.
    bool initialized = false;

    /// Finds the scene's NetworkManager and takes its discovery settings; false when there is none.
    bool initialize();
    /// Starts announcing this host; false (logged) when it cannot.
    bool startAsServer();
    /// Starts listening for hosts; false (logged) when it cannot.
    bool startAsClient();
    /// Stops announcing and listening.
    void stopBroadcast();
    /// Called for every announcement of this key and version that is heard, with its sender.
    virtual void onReceivedBroadcast(const std::string& fromAddress, const std::string& data);
    /// Called by the manager for every datagram on the broadcast port.
    void heard(const std::string& fromAddress, std::span<const std::uint8_t> datagram);
    /// The manager is being removed, and its sockets with it.
    void managerGone();

    void onDestroy() override;
    void describe(nlohmann::json& out) const override;

protected:
    NetworkDiscovery() = default;
    NetworkDiscovery(const NetworkDiscovery&) = default;

private:
    NetworkManager* manager_ = nullptr;
};

}  // namespace tvm
