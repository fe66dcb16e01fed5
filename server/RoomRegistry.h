#pragma once
// The room registry that several server nodes share, so that a lobby on any node lists the rooms
// of all of them and a room name is unique across nodes. The directory calls it under its own
// lock; implementations answer from what they last fetched and talk to their store at most about
// once a second from tick-time calls.

#include <cstdint>
#include <string>

#include "platform/rooms/rooms.pb.h"

namespace tvm::rooms {

class RoomRegistry {
public:
    virtual ~RoomRegistry() = default;
    /// Claims a room name for this node. False when another node holds it (owner: its address).
    virtual bool claim(const std::string& key, const std::string& name, std::string& owner) = 0;
    /// Whether some node holds the name, and which (its address).
    virtual bool ownerOf(const std::string& key, const std::string& name, std::string& owner) = 0;
    /// Gives a name back when its room closes here.
    virtual void release(const std::string& key, const std::string& name) = 0;
    /// This node's room as it is now (called every tick; written out about once a second).
    virtual void publish(const std::string& key, const std::string& name, std::uint32_t places, std::uint32_t maxPlayers,
                         bool open, bool listed, std::uint32_t active) = 0;
    /// Adds the listed rooms of the other live nodes, and their players in rooms.
    virtual void addRemoteRooms(const std::string& key, wire::RoomList& list, int& playersInRooms) = 0;
    /// Whether the other nodes' rooms changed since the last call for this key.
    virtual bool remoteChanged(const std::string& key) = 0;
};

}  // namespace tvm::rooms
