#pragma once
// The local-network layer's manager: hosts (accepting one client) or connects as a client,
// creates the player object of the connection on both sides, and carries the player object's
// commands (client to host) and client calls (host to client) to the handlers registered with it
// under their hashes. It lives on the object "NetworkManager", which outlives a change of scene;
// removing that object ends hosting, listening, announcing and any connection.
//
// Sockets run on the network thread; what arrives reaches the game in frame step 1, after the
// input and before the frame's updates, on the main thread, at most kMaxMessagesPerFrame messages a
// frame. Messages dropped (unknown, malformed, or refused by their handler) are counted and logged
// as one line a second at most, whatever a peer sends.
//
// Every wait on the peer has a deadline: connecting (settings.connectTimeoutSec), joining, from
// the connection until the game calls markJoined() (joinTimeoutSec: the connection is closed and
// a host's seat freed), and, once joined, silence from a peer that has shown it keeps the line
// alive (silenceTimeoutSec: the connection counts as lost).

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/WallClock.h"
#include "platform/lan/LanSettings.h"
#include "platform/lan/NetworkPlayer.h"

namespace tvm {

class LanTransport;
class NetworkDiscovery;
struct LanEvent;

class NetworkManager : public Component, public EngineSystem {
    TVM_COMPONENT_UNIQUE(NetworkManager)
public:
    /// Messages handled in one frame at most; the rest wait for the next frames.
    static constexpr std::size_t kMaxMessagesPerFrame = 64;
    /// The object's name, which the front page looks for to remove it.
    static constexpr const char* kObjectName = "NetworkManager";
    /// Creates the player object of a new connection in the scene and returns its behaviour.
    using PlayerFactory = std::function<NetworkPlayer*(Scene&)>;

    NetworkManager();
    ~NetworkManager() override;

    /// The host a client connects to.
    std::string networkAddress = "127.0.0.1";
    /// The port the host listens on and the client connects to.
    std::uint16_t networkPort = 0;
    /// Ports, broadcast key and the rest, from the build's settings (read at awake).
    LanSettings settings;
    /// Makes the connection's player object; without it no player object is made.
    PlayerFactory playerFactory;
    /// How many established connections ended without this side closing them (or went silent).
    int connectionsLost = 0;
    /// How many connections were closed because they did not finish joining in time.
    int joinsTimedOut = 0;
    /// How many of this client's connection attempts failed (refused, or no answer in time).
    int connectsFailed = 0;
    /// How many messages from peers were dropped.
    long droppedMessages = 0;

    void awake() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;
    /// Frame step 1: takes in what the network thread received.
    void afterInput(Engine&) override;

    /// Starts hosting on networkPort; false (logged) when the port cannot be used.
    bool startServer();
    /// Starts connecting to networkAddress at networkPort.
    void startClient();
    /// Stops hosting and closes the client's connection.
    void stopServer();
    /// Closes this client's connection.
    void stopClient();
    /// The host closes its client's connection and waits for another.
    void dropClient();
    /// The game has finished joining the current connection: the join deadline is over.
    void markJoined();
    /// Whether the current connection has joined.
    bool joined() const { return joined_; }
    /// The peer has sent something that only keeps the line alive: from now on its silence counts.
    void heardKeepalive() { peerKeepsAlive_ = true; }
    /// Whether this side hosts.
    bool isServerActive() const { return serverActive_; }
    /// Whether this side has started a client (connecting or connected).
    bool isClientActive() const { return clientConnection_ != 0; }
    /// Whether this client is connected to its host.
    bool isClientConnected() const { return clientConnected_; }
    /// Whether the host has its client.
    bool hasClient() const { return hostConnection_ != 0; }
    /// Whether a match-making service is in use; this layer has none.
    bool matchMakerActive() const { return false; }
    /// The port the host really listens on (differs from networkPort when that is 0).
    std::uint16_t listeningPort() const;

    /// Registers the handler of a command (client to host) or client call (host to client) of the
    /// player object under its hash; a later one under the same hash replaces it.
    void registerHandler(std::uint32_t hash, std::uint16_t type, std::string name, NetworkPlayer::Handler handler);
    /// The handler registered under a hash, or null.
    const NetworkPlayer::Entry* findHandler(std::uint32_t hash) const;
    /// Sends a command or client call for the player object; false when there is no connection.
    bool sendCall(std::uint16_t type, std::uint32_t hash, std::uint32_t objectId, std::span<const std::uint8_t> args);
    /// The player object of the connection, or null.
    NetworkPlayer* player() const { return player_; }
    /// The sockets (for the discovery).
    LanTransport& transport() { return *transport_; }
    /// The discovery that hears announcements (null: none); it unregisters itself when removed.
    void setDiscovery(NetworkDiscovery* d) { discovery_ = d; }
    NetworkDiscovery* discovery() const { return discovery_; }
    /// The player object is going away.
    void playerRemoved(NetworkPlayer& p);

private:
    using Clock = WallClock;

    void handle(LanEvent& e);
    void handleMessage(LanEvent& e);
    void connectionBegan();
    void checkDeadlines();
    void drop(std::string why);
    void logDrops();
    void spawnPlayer(std::uint32_t netId);
    void removePlayer();

    std::unique_ptr<LanTransport> transport_;
    std::unordered_map<std::uint32_t, NetworkPlayer::Entry> handlers_;
    NetworkDiscovery* discovery_ = nullptr;
    NetworkPlayer* player_ = nullptr;
    bool serverActive_ = false;
    bool clientConnected_ = false;
    std::uint64_t hostConnection_ = 0;
    std::uint64_t clientConnection_ = 0;
    std::uint32_t nextNetId_ = 1;
    Engine* engine_ = nullptr;  // while it drives this manager's step
    bool joined_ = false;
    bool peerKeepsAlive_ = false;
    Clock::time_point connectionStart_{};
    Clock::time_point lastHeard_{};
    // Dropped messages not logged yet, the last one's reason, and when the last line was written.
    long dropsUnlogged_ = 0;
    std::string lastDrop_;
    std::optional<Clock::time_point> lastDropLog_;
};

}  // namespace tvm
