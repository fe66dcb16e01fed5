#pragma once
// The game's client of the online room service: connect, lobby and room list, rooms with a master
// and players in entry order, leaving as inactive and rejoining with the place's secret token,
// and remote calls by name to the other players of the room.
//
// Threads: the socket lives on a network thread of its own. Operations may be called from the
// game's main thread only; they queue a request and return at once. What the server answers, and
// what the state getters report, changes only inside poll(), which the game calls between frames
// and which delivers every callback on the main thread, in arrival order.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tvm {
class Configuration;
class NetworkTape;
}

namespace tvm::rooms {

/// A player holding a place in a room.
struct RoomPlayer {
    std::uint32_t actor = 0;  // entry number: 1 for the room's creator, then 2, ...
    std::string nickname;
    bool active = true;
};

/// A room as the lobby lists it.
struct RoomInfo {
    std::string name;
    int playerCount = 0;  // places held, by active players and by dropped ones whose place is kept
    int maxPlayers = 0;
    bool isOpen = true;
};

struct RoomOptions {
    bool isVisible = true;  // listed in the lobby
    bool isOpen = true;
    int maxPlayers = 2;
    int playerTtlMs = 0;     // how long a dropped player's place is kept
    int emptyRoomTtlMs = 0;  // how long a room with nobody active is kept
    std::string lobby;       // empty: the default lobby
    std::vector<std::string> expectedUsers;
};

/// One typed argument of a remote call.
using CallArg = std::variant<std::int32_t, float, std::string, bool>;

/// Receives the service's callbacks, on the main thread, from RoomClient::poll().
class RoomListener {
public:
    virtual ~RoomListener() = default;
    virtual void onConnectedToMaster() {}
    virtual void onJoinedLobby() {}
    virtual void onLeftLobby() {}
    virtual void onRoomListUpdate(const std::vector<RoomInfo>& /*rooms*/) {}
    virtual void onCreatedRoom() {}
    virtual void onCreateRoomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void onJoinedRoom() {}
    virtual void onJoinRoomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void onLeftRoom() {}
    virtual void onPlayerEnteredRoom(const RoomPlayer& /*player*/) {}
    virtual void onPlayerLeftRoom(const RoomPlayer& /*player*/) {}
    virtual void onMasterClientSwitched(const RoomPlayer& /*master*/) {}
    /// The connection ended; cause is one of "ConnectFailed", "ConnectionLost", "ServerTimeout",
    /// "RefusedByServer", "ClientDisconnect".
    virtual void onDisconnected(const std::string& /*cause*/) {}
    virtual void onCall(const RoomPlayer& /*sender*/, std::uint32_t /*viewId*/, const std::string& /*method*/,
                        const std::vector<CallArg>& /*args*/) {}
    /// Any other refusal the server sent (code and message), for the log.
    virtual void onError(int /*code*/, const std::string& /*message*/) {}
};

class RoomClient {
public:
    struct Settings {
        std::string address = "127.0.0.1:5055";  // HOST:PORT
        std::string appId = "tovin-vs-murak";
        std::string region;
        /// TLS with the server's certificate checked (against caFile, or the system's roots), for
        /// any address: without it, an address on this machine is reached in plain text and every
        /// other over TLS.
        bool useTls = false;
        std::string caFile;
        /// When the address is on this machine and nothing answers, start this server program
        /// (empty: never) and try again.
        std::string embeddedServer;
        std::uint32_t connectTimeoutMs = 10000;
    };

    /// The service settings shipped with the build ("rooms.address", "rooms.appId", "rooms.region",
    /// "rooms.caFile", and "rooms.forceTls" = "1" or "true" for TLS even on this machine), with the
    /// server program to start when nothing answers on this machine.
    static Settings settingsFrom(const Configuration& config, std::string embeddedServer);

    RoomClient();
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    /// Connects with these settings; onConnectedToMaster or onDisconnected("ConnectFailed") follows.
    void connect(const Settings& settings);
    /// Connects again with the last settings.
    void reconnect();
    /// Whether the server has welcomed this client and the connection holds.
    bool isConnected() const { return connected_; }
    /// Closes the connection; onDisconnected("ClientDisconnect") follows.
    void disconnect();

    /// The nickname sent with the next connection.
    void setNickname(std::string nickname) { nickname_ = std::move(nickname); }
    const std::string& nickname() const { return nickname_; }
    /// The game version sent with the next connection; lobbies and rooms are per version.
    void setGameVersion(std::string version) { version_ = std::move(version); }

    /// Each returns false (and sends nothing) when not connected.
    bool joinLobby();
    bool leaveLobby();
    bool inLobby() const { return inLobby_; }
    bool joinOrCreateRoom(const std::string& name, const RoomOptions& options);
    bool joinRoom(const std::string& name, const std::vector<std::string>& expectedUsers = {});
    /// Leaves the room; as an inactive player the place is kept for the room's player time-to-live.
    bool leaveRoom(bool becomeInactive = true);
    /// Connects again if needed and takes back the place in the last room, with its token.
    /// False when there is no room to go back to.
    bool reconnectAndRejoin();
    /// Whether there is a place to take back: false once the server has said that the room or the
    /// place is gone for good (the room no longer exists, the place expired or the token is
    /// unknown), so that asking again would never succeed.
    bool canRejoin() const { return !lastRoom_.empty() && !lastToken_.empty(); }
    bool inRoom() const { return room_.has_value(); }
    const std::string& roomName() const;

    /// The room's players in entry order (with their active flags).
    const std::vector<RoomPlayer>& playerList() const;
    /// The room's master, or null outside a room or while nobody is master.
    const RoomPlayer* masterClient() const;
    bool isMasterClient() const;
    /// Asks the server to make this player the room's master.
    bool setMasterClient(std::uint32_t actor);
    /// This client's own place in the room, or null.
    const RoomPlayer* localPlayer() const;
    /// Players in rooms of this game and version, as last reported.
    int countOfPlayersInRooms() const { return playersInRooms_; }

    /// Sends a call to the other active players of the room.
    bool call(std::uint32_t viewId, const std::string& method, const std::vector<CallArg>& args);

    /// Delivers what arrived since the last poll, in order. Main thread, between frames.
    void poll(RoomListener& listener);

    /// Frames sent and received since construction (for tests and the log).
    std::uint64_t framesSent() const;

    /// Keeps what arrives on tape, or plays it from the tape (not owned; null: the network alone).
    void setTape(NetworkTape* tape) { tape_ = tape; }

private:
    struct Room {
        std::string name;
        std::vector<RoomPlayer> players;
        std::uint32_t master = 0;
        std::uint32_t actor = 0;
    };
    class Network;

    const RoomPlayer* findPlayer(std::uint32_t actor) const;

    std::unique_ptr<Network> net_;
    NetworkTape* tape_ = nullptr;
    Settings settings_;
    std::string nickname_;
    std::string version_;
    bool connected_ = false;
    bool inLobby_ = false;
    std::optional<Room> room_;
    std::string lastRoom_;
    std::string lastToken_;
    bool rejoinPending_ = false;
    int playersInRooms_ = 0;
    std::vector<RoomInfo> pendingRooms_;  // the pages of a room list so far
    std::uint32_t listPages_ = ~0u;       // the page expected next (~0: none)
};

/// Whether HOST:PORT names this machine (loopback or "localhost").
bool isLocalAddress(const std::string& address);

}  // namespace tvm::rooms
