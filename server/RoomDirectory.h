#pragma once
// Every lobby and room of one server node, shared by all its worker threads. Lobbies and rooms are
// kept apart per application identity and game version, so a client only sees and joins rooms of
// its own game and version.
//
// Locking: the directory's mutex guards the lobbies and the room maps; each room's own mutex
// guards its places. A relayed call takes only its room's mutex, so rooms relay in parallel.
// Order: directory, then room. Frames are handed to peers while locks are held; Peer::send only
// queues them.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rooms/rooms.pb.h"
#include "server/Peer.h"

namespace tvm::rooms {

class RoomRegistry;

using Clock = std::chrono::steady_clock;

/// A place in a room: kept while its player is away, until the room's player time-to-live ends.
struct Place {
    std::uint32_t actor = 0;
    std::string nickname;
    bool active = false;
    std::string token;  // the secret that takes the place back
    std::weak_ptr<Peer> peer;
    std::uint64_t holder = 0;  // the connection that holds or last held it
    Clock::time_point awaySince{};
};

struct Room {
    std::string key;  // application identity and game version
    std::string name;
    wire::RoomOptions options;
    std::mutex mutex;  // guards everything below
    std::vector<Place> places;  // in entry order
    std::uint32_t master = 0;
    std::uint32_t nextActor = 1;
    Clock::time_point emptySince{};
    std::uint64_t creator = 0;  // the connection that made it
    std::deque<std::string> expiredTokens;  // of places whose time-to-live ended, newest last
    bool removed = false;

    int activeCount() const;
};

/// What one connection is, as the directory sees it. Owned by the connection; only its own
/// thread reads or writes it, through directory calls.
struct Session {
    std::shared_ptr<Peer> peer;
    std::string key;
    std::string nickname;
    bool inLobby = false;
    std::shared_ptr<Room> room;
    std::uint32_t actor = 0;
    /// Rooms this connection made or took a place in; those it still has a stake in count
    /// against its cap of places.
    std::vector<std::weak_ptr<Room>> held;
    /// A request waits on the registry's answer: the connection acts on none of its later
    /// messages until the directory goes on with it (through Peer::resume).
    bool waiting = false;
};

class RoomDirectory {
public:
    explicit RoomDirectory(std::string nodeName);

    /// Shares the room registry across nodes (null: this node alone).
    void setRegistry(RoomRegistry* registry) { registry_ = registry; }
    const std::string& nodeName() const { return node_; }

    void joinLobby(Session& s);
    void leaveLobby(Session& s);
    /// A room name that is not in this node's rooms is asked of the registry first, if there is
    /// one: these three may leave the session waiting for its answer.
    void joinOrCreate(Session& s, const wire::JoinOrCreate& request);
    void joinRoom(Session& s, const wire::JoinRoom& request);
    void rejoin(Session& s, const wire::Rejoin& request);
    /// Leaves the session's room: keeping the place for a rejoin when inactive is true.
    void leaveRoom(Session& s, bool inactive);
    void setMaster(Session& s, std::uint32_t actor);
    enum class Relay { Relayed, NotAPlayer, TooLong };
    /// Relays a call (the bytes of a client's Call, as they came) to the other active players of
    /// the session's room, with the session's actor as its sender. Nothing is relayed when the
    /// session is not an active player there, or when the frame would pass the frame limit.
    Relay relay(Session& s, std::string_view call);
    /// The connection is gone: its place is kept as inactive, its lobby seat freed.
    void dropped(Session& s);

    /// Expires places and empty rooms and sends due room lists (a long list at most once a
    /// second); the server calls it ~10 times a second.
    void tick(Clock::time_point now);

    /// Rooms held on this node and players connected in rooms (for logs and tests).
    std::size_t roomCount();

private:
    struct App {
        std::map<std::uint64_t, std::weak_ptr<Peer>> lobby;
        std::map<std::string, std::shared_ptr<Room>, std::less<>> rooms;
        bool listDirty = false;
        Clock::time_point nextList{};  // the earliest time the next list may go out
    };

    void create(Session& s, const wire::JoinOrCreate& request, bool asked);
    void joinRoom(Session& s, const wire::JoinRoom& request, bool asked);
    void rejoin(Session& s, const wire::Rejoin& request, bool asked);
    /// Leaves the session waiting for the registry's word on who holds the name, then goes on
    /// with then on the session's own thread.
    void askOwner(Session& s, const std::string& name, bool claim,
                  std::function<void(RoomDirectory&, Session&, const std::string& owner)> then);
    /// A room not on this node: sends the client to the node the registry says holds it, or
    /// tries again here (again, with asked set) when no other node does.
    template <class Request>
    void lookElsewhere(Session& s, const Request& request, bool rejoin,
                       void (RoomDirectory::*again)(Session&, const Request&, bool));
    static void redirect(Session& s, const std::string& owner, const std::string& room, const std::string& token,
                         bool rejoin);
    void enter(Session& s, const std::shared_ptr<Room>& room, bool created, const std::string& token);
    void leaveLocked(Session& s, bool inactive);
    void markAwayLocked(Room& room, Place& place, bool keep);
    void chooseMasterLocked(Room& room);
    void sendRoomList(App& app, const std::string& key, Clock::time_point now);
    void holdLocked(Session& s, const std::shared_ptr<Room>& room);
    std::shared_ptr<const std::string> roomListLocked(const App& app, const std::string& key);
    bool mayTakePlaceLocked(Session& s, const Room* room, wire::Request request);
    void publishLocked();
    static void error(Session& s, wire::ErrorCode code, std::string_view message, wire::Request request);
    static void broadcastLocked(Room& room, const std::shared_ptr<const std::string>& frame, std::uint32_t except);

    std::string node_;
    RoomRegistry* registry_ = nullptr;
    std::mutex mutex_;
    std::map<std::string, App, std::less<>> apps_;
};

/// A fresh unguessable token for a place.
std::string newPlaceToken();

/// A room list as the frames of its pages, each within the frame limit, back to back.
std::string roomListPages(const std::vector<wire::RoomInfo>& rooms, std::uint32_t playersInRooms);

}  // namespace tvm::rooms
