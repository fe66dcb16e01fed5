/*
 * Connects the scene's NetworkManager to the announcing and listening of its transport. Starting
 * either role first makes sure a manager is known, copying its settings if not, and then sets the
 * role flags once the transport agrees. Incoming datagrams come back through heard(), which
 * filters them and passes matches to the overridable callback. The manager and this component
 * point at each other, so whichever goes first clears the other's pointer.
 */
#include "platform/lan/NetworkDiscovery.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/lan/LanTransport.h"
#include "platform/lan/NetAnnouncement.h"
#include "platform/lan/NetworkManager.h"

namespace tvm {

// Overwrites the public broadcast fields with the manager's settings, so values meant to differ
// from them must be set after this call.
bool NetworkDiscovery::initialize() {
    manager_ = scene().findComponent<NetworkManager>();
    if (!manager_) {
        Log::error("Discovery needs a NetworkManager in the scene");
        initialized = false;
        return false;
    }
    const LanSettings& s = manager_->settings;
    broadcastPort = s.broadcastPort;
    broadcastKey = s.broadcastKey;
    broadcastVersion = s.broadcastVersion;
    broadcastSubVersion = s.broadcastSubVersion;
    // Turns seconds into whole milliseconds, dropping any fraction: 1.5 becomes 1500.
    broadcastInterval = int(s.broadcastIntervalSec * 1000);
    broadcastData = s.broadcastData;
    manager_->setDiscovery(this);
    initialized = true;
    return true;
}

bool NetworkDiscovery::startAsServer() {
    if (!manager_ && !initialize()) return false;
    // The fields are encoded once, here; changing broadcastData later does not alter this datagram
    // until the next start.
    const auto datagram = NetAnnouncement{broadcastKey, broadcastVersion, broadcastSubVersion, broadcastData}.encode();
    std::string why;
    if (!datagram) {
        why = "the broadcast data is too long";
    } else if (manager_->transport().startAnnouncing(manager_->settings.broadcastTargets(), broadcastPort, *datagram,
                                                     broadcastInterval / 1000.0, why)) {
        isServer = true;
        isClient = false;
        return true;
    }
    Log::error("Cannot announce this game on the network: " + why);
    return false;
}

bool NetworkDiscovery::startAsClient() {
    if (!manager_ && !initialize()) return false;
    std::string why;
    if (!manager_->transport().startListening(broadcastPort, why)) {
        Log::error("Cannot listen for games on port " + std::to_string(broadcastPort) + ": " + why);
        return false;
    }
    isClient = true;
    isServer = false;
    return true;
}

void NetworkDiscovery::stopBroadcast() {
    if (manager_) {
        manager_->transport().stopAnnouncing();
        manager_->transport().stopListening();
    }
    isServer = isClient = false;
}

void NetworkDiscovery::onReceivedBroadcast(const std::string&, const std::string&) {}

// The sub-version is not compared, so a host that differs in that alone is still reported.
// Datagrams that arrive while this side is not a client are ignored.
void NetworkDiscovery::heard(const std::string& fromAddress, std::span<const std::uint8_t> datagram) {
    if (!isClient) return;
    const auto a = NetAnnouncement::decode(datagram);
    // Other games, other versions of this one and stray datagrams are not ours to answer.
    if (!a || a->key != broadcastKey || a->version != broadcastVersion) return;
    onReceivedBroadcast(fromAddress, a->data);
}

// With the pointer cleared, the next start looks for a manager again and takes its settings
// afresh.
void NetworkDiscovery::managerGone() {
    manager_ = nullptr;
    initialized = false;
    isServer = isClient = false;
}

void NetworkDiscovery::onDestroy() {
    // The comparison keeps a different discovery registered if it has since taken this one's
    // place.
    if (manager_ && manager_->discovery() == this) manager_->setDiscovery(nullptr);
    manager_ = nullptr;
}

void NetworkDiscovery::describe(nlohmann::json& out) const {
    out["broadcastPort"] = broadcastPort;
    out["broadcastKey"] = broadcastKey;
    out["broadcastVersion"] = broadcastVersion;
    out["broadcastSubVersion"] = broadcastSubVersion;
    out["broadcastInterval"] = broadcastInterval;
    out["broadcastData"] = broadcastData;
    out["isServer"] = isServer;
    out["isClient"] = isClient;
}

}  // namespace tvm
