/*
 * Drives one local-network link as host or client, from the socket events to the game's handlers.
 * In each frame afterInput() takes the queued events, matches them by connection id to the host or
 * client role, passes messages through a chain of checks to the handler registered under their
 * hash, and then applies the deadlines. The two connection ids, where 0 means none, and the single
 * player object are the state that the public calls and the event handling share. A close by this
 * side clears its id at once, so events of that connection still queued are ignored. awake() has
 * to run first, since it attaches the tape and enters the frame step.
 */
#include "platform/lan/NetworkManager.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Configuration.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NetworkTape.h"
#include "platform/lan/LanTransport.h"
#include "platform/lan/NetReader.h"
#include "platform/lan/NetworkDiscovery.h"
#include "platform/lan/NetworkPlayer.h"

namespace tvm {
namespace {

std::string hex(std::uint32_t v) {
    std::ostringstream s;
    s << std::hex << std::uppercase << v;
    return s.str();
}

}  // namespace

NetworkManager::NetworkManager() : transport_(std::make_unique<LanTransport>()) {}

NetworkManager::~NetworkManager() {
    // engine_ is set only between awake() and onDestroy(), so this acts when the manager dies
    // without onDestroy(); otherwise the engine would go on calling a dead object.
    if (engine_) engine_->removeSystem(this);
}

void NetworkManager::awake() {
    if (const auto* c = engine().service<Configuration>()) settings = LanSettings::from(*c);
    // A port set before awake() wins over the settings.
    if (networkPort == 0) networkPort = settings.port;
    // Set before hosting or connecting starts, so that their answers are on the tape too.
    transport_->setTape(engine().service<NetworkTape>());
    engine_ = &engine();
    engine_->addSystem(this);
}

// Discovery and player object lose their pointers to the manager before the sockets go. Afterwards
// transport_ is null, which the start, stop and send calls test for.
void NetworkManager::onDestroy() {
    // Everything the layer opened ends with it.
    if (discovery_) discovery_->managerGone();
    discovery_ = nullptr;
    if (player_) player_->manager = nullptr;
    player_ = nullptr;
    transport_.reset();
    serverActive_ = clientConnected_ = false;
    hostConnection_ = clientConnection_ = 0;
    if (engine_) engine_->removeSystem(this);
    engine_ = nullptr;
}

std::uint16_t NetworkManager::listeningPort() const { return transport_ ? transport_->hostPort() : 0; }

bool NetworkManager::startServer() {
    if (!transport_) return false;
    std::string why;
    if (!transport_->host(networkPort, why)) {
        Log::error("Cannot host on port " + std::to_string(networkPort) + ": " + why);
        return false;
    }
    serverActive_ = true;
    Log::info("Hosting on port " + std::to_string(transport_->hostPort()));
    return true;
}

void NetworkManager::startClient() {
    if (!transport_) return;
    clientConnected_ = false;
    // The id is known at once, but clientConnected_ stays false until the Connected event; until
    // then sendCall() refuses to send.
    clientConnection_ = transport_->connect(networkAddress, networkPort, settings.connectTimeoutSec);
    Log::info("Connecting to " + networkAddress + ":" + std::to_string(networkPort));
}

void NetworkManager::stopServer() {
    if (transport_) transport_->stopHosting();
    serverActive_ = false;
    hostConnection_ = 0;
    removePlayer();
}

// Leaves serverActive_ set, so the next Accepted event is taken as a new client.
void NetworkManager::dropClient() {
    if (!transport_ || hostConnection_ == 0) return;
    transport_->closeConnection();
    hostConnection_ = 0;
    removePlayer();
}

void NetworkManager::markJoined() { joined_ = true; }

void NetworkManager::connectionBegan() {
    // Without this reset a new connection would inherit the last one's joined state and escape the
    // join deadline.
    joined_ = peerKeepsAlive_ = false;
    connectionStart_ = lastHeard_ = Clock::now();
}

void NetworkManager::checkDeadlines() {
    const bool host = hostConnection_ != 0;
    // A client still connecting is skipped here; the transport holds that deadline.
    if (!host && !clientConnected_) return;
    const auto now = Clock::now();
    const auto past = [&](Clock::time_point since, double sec) {
        return now - since > std::chrono::duration<double>(sec);
    };
    const auto close = [&](const char* why, int& count) {
        Log::warning(std::string("The other side ") + why + "; its connection is closed");
        // Closing clears the connection's state, so the next frame returns early and each
        // connection is counted once.
        ++count;
        if (host)
            dropClient();
        else
            stopClient();
    };
    // The join deadline runs from the start of the connection, so traffic does not extend it.
    // After joining only silence counts, and only for a peer that has sent a keepalive.
    if (!joined_ && past(connectionStart_, settings.joinTimeoutSec))
        close("did not finish joining in time", joinsTimedOut);
    else if (joined_ && peerKeepsAlive_ && past(lastHeard_, settings.silenceTimeoutSec))
        close("has gone silent", connectionsLost);
}

void NetworkManager::drop(std::string why) {
    ++droppedMessages;
    ++dropsUnlogged_;
    lastDrop_ = std::move(why);
    logDrops();
}

void NetworkManager::logDrops() {
    if (dropsUnlogged_ == 0) return;
    const auto now = Clock::now();
    // The first drop is logged at once, later ones gather. With drops at 0, 0.2 and 0.5 s, the
    // first gets its own line, and the first call from 1 s on reports 2 messages with the last
    // reason.
    if (lastDropLog_ && now - *lastDropLog_ < std::chrono::seconds(1)) return;
    if (dropsUnlogged_ == 1)
        Log::error(lastDrop_);
    else
        Log::error(std::to_string(dropsUnlogged_) + " messages were dropped; the last: " + lastDrop_);
    dropsUnlogged_ = 0;
    lastDropLog_ = now;
}

void NetworkManager::stopClient() {
    // closeConnection() closes whichever connection is current, so it is called only when this
    // side has started a client.
    if (transport_ && clientConnection_ != 0) transport_->closeConnection();
    clientConnection_ = 0;
    clientConnected_ = false;
    removePlayer();
}

bool NetworkManager::sendCall(std::uint16_t type, std::uint32_t hash, std::uint32_t objectId,
                              std::span<const std::uint8_t> args) {
    if (!transport_ || (hostConnection_ == 0 && !clientConnected_)) return false;
    // Hash and object id take at most 5 bytes each of the 65535 in a body, so arguments of up to
    // 65525 bytes always fit.
    const auto frame = NetMessage::call(type, hash, objectId, args).frame();
    if (!frame) {
        Log::error("A message of " + std::to_string(args.size()) + " bytes is too long to send");
        return false;
    }
    return transport_->send(*frame);
}

void NetworkManager::playerRemoved(NetworkPlayer& p) {
    // A notice from an older player object must not clear the pointer to its successor.
    if (player_ == &p) player_ = nullptr;
}

// The id and manager are set after the factory returns, so code it runs cannot rely on them.
// Without a factory the connection stays up, but calls for the player object are dropped.
void NetworkManager::spawnPlayer(std::uint32_t netId) {
    removePlayer();
    if (!playerFactory) return;
    player_ = playerFactory(scene());
    if (!player_) return;
    player_->netId = netId;
    player_->manager = this;
}

void NetworkManager::removePlayer() {
    if (!player_) return;
    player_->manager = nullptr;
    scene().destroy(player_->gameObject());
    player_ = nullptr;
}

void NetworkManager::afterInput(Engine&) {
    if (!transport_) return;
    // Events come before the deadlines, so a message that waited through a slow frame renews
    // lastHeard_ before silence is judged.
    for (LanEvent& e : transport_->takeEvents(kMaxMessagesPerFrame)) handle(e);
    checkDeadlines();
    // Reports drops held back earlier, even if no further message is dropped.
    logDrops();
}

void NetworkManager::handle(LanEvent& e) {
    using Kind = LanEvent::Kind;
    if (e.kind == Kind::Log) {
        Log::warning(e.text);
        return;
    }
    if (e.kind == Kind::Broadcast) {
        if (discovery_) discovery_->heard(e.address, e.datagram);
        return;
    }
    // An Accepted event carries an id not yet stored, so hosting is enough for it; other events
    // must match the stored id.
    const bool host = serverActive_ && (e.kind == Kind::Accepted || e.connection == hostConnection_);
    const bool client = !host && e.connection == clientConnection_ && clientConnection_ != 0;
    if (!host && !client) return;  // an event of a connection closed since
    switch (e.kind) {
        case Kind::Accepted: {
            hostConnection_ = e.connection;
            connectionBegan();
            Log::info("A client connected from " + e.text);
            // Each client gets a new id, 1 then 2, so a call meant for an earlier player object
            // fails the id check.
            const std::uint32_t id = nextNetId_++;
            spawnPlayer(id);
            if (auto frame = NetMessage::playerObject(id).frame()) transport_->send(*frame);
            break;
        }
        case Kind::Connected:
            clientConnected_ = true;
            connectionBegan();
            Log::info("Connected to " + networkAddress + ":" + std::to_string(networkPort));
            break;
        case Kind::ConnectFailed:
            Log::warning("Cannot connect to " + networkAddress + ":" + std::to_string(networkPort) + ": " + e.text);
            clientConnection_ = 0;
            clientConnected_ = false;
            ++connectsFailed;
            break;
        case Kind::Disconnected:
            Log::warning("The connection ended: " + e.text);
            // Closes made by this side have cleared the id already, so only endings it did not ask
            // for are counted.
            ++connectionsLost;
            if (host) {
                hostConnection_ = 0;
            } else {
                clientConnection_ = 0;
                clientConnected_ = false;
            }
            removePlayer();
            break;
        case Kind::Message:
            // Renewed even when handleMessage() then drops the message.
            lastHeard_ = Clock::now();
            handleMessage(e);
            break;
        default:
            break;
    }
}

void NetworkManager::registerHandler(std::uint32_t hash, std::uint16_t type, std::string name,
                                     NetworkPlayer::Handler handler) {
    // The hash alone is the key, so a command and a client call cannot share one.
    handlers_[hash] = NetworkPlayer::Entry{type, std::move(name), std::move(handler)};
}

const NetworkPlayer::Entry* NetworkManager::findHandler(std::uint32_t hash) const {
    auto it = handlers_.find(hash);
    return it == handlers_.end() ? nullptr : &it->second;
}

void NetworkManager::handleMessage(LanEvent& e) {
    const NetMessage& m = e.message;
    if (m.type == NetMessage::kPlayerObject) {
        NetReader r(m.body);
        const std::uint32_t id = r.packedUInt32();
        // Only a connected client that does not host and has no player object yet accepts this;
        // missing or extra bytes also refuse it.
        if (!r.finished() || !clientConnected_ || serverActive_ || player_) {
            drop("An unexpected player object message was dropped");
            return;
        }
        spawnPlayer(id);
        return;
    }
    const auto call = NetCall::parse(m.body);
    if (!call) {
        drop("A message too short for its hash and object id was dropped");
        return;
    }
    const NetworkPlayer::Entry* entry = findHandler(call->hash);
    // A known hash sent with the wrong type is reported as unknown too.
    if (!entry || entry->type != m.type) {
        drop("A message with the unknown hash " + hex(call->hash) + " was dropped");
        return;
    }
    if (m.type == NetMessage::kCommand && !serverActive_) {
        drop("Command " + entry->name + " called on client.");
        return;
    }
    if (m.type == NetMessage::kClientCall && !clientConnected_) {
        drop("RPC " + entry->name + " called on server.");
        return;
    }
    if (!player_ || player_->netId != call->objectId) {
        drop(entry->name + " for the unknown object " + std::to_string(call->objectId) + " was dropped");
        return;
    }
    NetReader r(call->arguments);
    // The handler reads its own arguments and returns an empty text on success, otherwise a reason
    // worded to stand between its name and "was dropped".
    if (const std::string why = entry->handler(*player_, r); !why.empty())
        drop(entry->name + " " + why + " was dropped");
}

void NetworkManager::describe(nlohmann::json& out) const {
    out["networkAddress"] = networkAddress;
    out["networkPort"] = networkPort;
    out["isServerActive"] = serverActive_;
    out["isClientConnected"] = clientConnected_;
    out["hasClient"] = hostConnection_ != 0;
    out["connectionsLost"] = connectionsLost;
    out["joinsTimedOut"] = joinsTimedOut;
    out["connectsFailed"] = connectsFailed;
    out["droppedMessages"] = droppedMessages;
    // This and peerKeepsAlive keep the last connection's values after it ends, until another
    // begins.
    out["joined"] = joined_;
    out["peerKeepsAlive"] = peerKeepsAlive_;
}

}  // namespace tvm
