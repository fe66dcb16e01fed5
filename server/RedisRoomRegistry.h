#pragma once
// The shared room registry on Redis. Keys (all under "tvm:"):
//   node:<node>               this node's address; expires 3 s after its last refresh
//   nodes                     every node that ever registered (dead ones are skipped by the above)
//   name:<app>:<room>         the node holding a room name; claimed with SET NX, so names are unique
//                             across nodes; refreshed by its node, expires 5 s after a node dies
//   rooms:<app>:<node>        hash of that node's rooms ("places max open listed active"); expires
//                             3 s after its node's last refresh, so a dead node's rooms leave the
//                             lobby within seconds
// The directory asks it under its own lock; tick() does the periodic I/O about once a second.

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "server/RoomRegistry.h"

struct redisContext;

namespace tvm::rooms {

class RedisRoomRegistry : public RoomRegistry {
public:
    /// redis: host:port. node: this node's name; address: where clients reach it (host:port).
    RedisRoomRegistry(std::string redis, std::string node, std::string address);
    ~RedisRoomRegistry() override;

    /// Connects and registers the node. False (with the reason) when Redis does not answer.
    bool connect(std::string& error);
    /// Refreshes this node's keys and fetches the other nodes' rooms, at most once a second.
    void tick(std::chrono::steady_clock::time_point now);

    bool claim(const std::string& key, const std::string& name, std::string& owner) override;
    bool ownerOf(const std::string& key, const std::string& name, std::string& owner) override;
    void release(const std::string& key, const std::string& name) override;
    void publish(const std::string& key, const std::string& name, std::uint32_t places, std::uint32_t maxPlayers,
                 bool open, bool listed, std::uint32_t active) override;
    void addRemoteRooms(const std::string& key, wire::RoomList& list, int& playersInRooms) override;
    bool remoteChanged(const std::string& key) override;

private:
    struct RemoteRoom {
        std::string name;
        std::uint32_t places = 0, maxPlayers = 0, active = 0;
        bool open = false, listed = false;
        bool operator==(const RemoteRoom&) const = default;
    };
    std::string addressOf(const std::string& node);
    void refresh();

    std::string redis_, node_, address_;
    std::mutex mutex_;
    redisContext* context_ = nullptr;
    std::chrono::steady_clock::time_point nextRefresh_{};
    std::map<std::string, std::map<std::string, std::string>> mine_;  // key -> room -> value
    std::map<std::string, std::vector<RemoteRoom>> remote_;
    std::set<std::string> changed_;
};

}  // namespace tvm::rooms
