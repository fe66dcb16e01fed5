#pragma once
// The room registry that several server nodes share, so that a lobby on any node lists the rooms
// of all of them and a room name is unique across nodes. The directory calls it under its own
// lock, so no call waits on the store: claim() and ownerOf() answer later, from a thread of the
// registry's, and the rest answer from what was last fetched, with the periodic work done in the
// background.

#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/rooms/rooms.pb.h"

namespace tvm::rooms {

/// One of this node's rooms, as the registry publishes it.
struct PublishedRoom {
    std::string key;
    std::string name;
    std::uint32_t places = 0, maxPlayers = 0, active = 0;
    bool open = false, listed = false;
};

class RoomRegistry {
public:
    virtual ~RoomRegistry() = default;
    /// What a claim comes to: the name is this node's now (owner empty), or the live node at
    /// address owner holds it.
    using ClaimAnswer = std::function<void(std::string owner)>;
    /// Which other live node holds a name: its address, or empty for none.
    using OwnerAnswer = std::function<void(std::string owner)>;

    /// Claims a room name for this node; answer is called once, later, from another thread.
    virtual void claim(const std::string& key, const std::string& name, ClaimAnswer answer) = 0;
    /// Asks which other node holds the name; answer is called once, later, from another thread.
    virtual void ownerOf(const std::string& key, const std::string& name, OwnerAnswer answer) = 0;
    /// Gives a name back when its room closes here.
    virtual void release(const std::string& key, const std::string& name) = 0;
    /// Whether it is time to hand over this node's rooms (about once a second).
    virtual bool wantsRooms(std::chrono::steady_clock::time_point now) = 0;
    /// Every room of this node as it is now; written out in the background.
    virtual void publish(std::vector<PublishedRoom> rooms) = 0;
    /// Names of this node's rooms that another node holds now (after a partition or a restart of
    /// the store): those rooms go on for their players but are not listed, so a name is listed once.
    virtual std::set<std::string> heldElsewhere(const std::string& key) = 0;
    /// Adds the listed rooms of the other live nodes, and their players in rooms.
    virtual void addRemoteRooms(const std::string& key, wire::RoomList& list, int& playersInRooms) = 0;
    /// Whether the other nodes' rooms changed since the last call for this key.
    virtual bool remoteChanged(const std::string& key) = 0;
};

}  // namespace tvm::rooms
