#pragma once
// The shared room registry on Redis. Keys (all under "tvm:"):
//   node:<node>               this node's address; expires 3 s after its last refresh
//   nodes                     every node that ever registered (dead ones are skipped by the above)
//   name:<app>:<room>         the node holding a room name; unique across nodes. A node takes a
//                             name only when it is free or its holder is dead, refreshes only the
//                             names it holds itself, and a name expires 5 s after its node dies
//   rooms:<app>:<node>        hash of that node's rooms ("places max open listed active"); expires
//                             3 s after its node's last refresh, so a dead node's rooms leave the
//                             lobby within seconds. A room is listed only from the node holding
//                             its name, so a name is listed once.
//
// The periodic work (refreshing this node's keys, fetching the other nodes' rooms) runs on a thread
// of the registry's own, pipelined, about once a second; the directory hands it a snapshot of its
// rooms and reads what it last fetched. claim() and ownerOf() only queue their question: a second
// thread, on a connection of its own, sends every question waiting in one pipeline and answers
// each, so a Redis that is slow or gone holds up only the connections that asked. Each connection
// waits on at most one answer, so the queue holds at most one question per connection. When Redis
// goes away both connections come back by themselves, with a growing pause between attempts, and
// the node registers its rooms again; meanwhile names are claimed locally.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "server/RoomRegistry.h"

struct redisContext;

namespace tvm::rooms {

class RedisRoomRegistry : public RoomRegistry {
public:
    /// redis: host:port. node: this node's name; address: where clients reach it (host:port).
    RedisRoomRegistry(std::string redis, std::string node, std::string address);
    ~RedisRoomRegistry() override;

    /// Connects, registers the node and starts the registry's thread. False (with the reason) when
    /// Redis does not answer.
    bool connect(std::string& error);

    /// Ends the thread that answers claim() and ownerOf(); questions still waiting are never
    /// answered. Before the threads that answers are handed to end.
    void stopAnswering();

    void claim(const std::string& key, const std::string& name, ClaimAnswer answer) override;
    void ownerOf(const std::string& key, const std::string& name, OwnerAnswer answer) override;
    void release(const std::string& key, const std::string& name) override;
    bool wantsRooms(std::chrono::steady_clock::time_point now) override;
    void publish(std::vector<PublishedRoom> rooms) override;
    void addRemoteRooms(const std::string& key, wire::RoomList& list, int& playersInRooms) override;
    bool remoteChanged(const std::string& key) override;
    std::set<std::string> heldElsewhere(const std::string& key) override;

private:
    struct RemoteRoom {
        std::string name;
        std::uint32_t places = 0, maxPlayers = 0, active = 0;
        bool open = false, listed = false;
        bool operator==(const RemoteRoom&) const = default;
    };
    /// One connection to Redis that comes back by itself.
    struct Link {
        redisContext* context = nullptr;
        std::chrono::steady_clock::time_point nextAttempt{};
        std::chrono::milliseconds pause{0};
        bool reported = false;  // its loss has been logged
    };

    /// A question for the requests' connection, and what to do with its answer (ok: false when
    /// Redis is away or answers an error).
    struct Request {
        std::vector<std::string> command;
        std::function<void(bool ok, const std::string& answer)> done;
    };

    bool up(Link& link, const char* what);
    void ask(std::vector<std::string> command, std::function<void(bool ok, const std::string& answer)> done);
    void answer();
    void lost(Link& link, const char* what);
    void run();
    void refresh(bool again);

    std::string redis_, node_, address_;
    std::string host_;
    int port_ = 6379;

    Link request_;  // claim() and ownerOf(), used by requestThread_ alone
    std::thread requestThread_;
    std::mutex requestMutex_;  // guards the three below
    std::condition_variable requestWake_;
    std::deque<Request> requests_;
    bool requestsStopping_ = false;

    Link background_;  // the registry thread's own
    std::thread thread_;

    std::mutex mutex_;  // guards everything below
    std::condition_variable wake_;
    bool stopping_ = false;
    std::chrono::steady_clock::time_point nextPublish_{};
    std::vector<PublishedRoom> mine_;
    bool fresh_ = false;  // a snapshot came that the thread has not written yet
    std::vector<std::pair<std::string, std::string>> released_;  // key, name
    std::map<std::string, std::vector<RemoteRoom>> remote_;
    std::chrono::steady_clock::time_point lastRefresh_{};  // of the last whole refresh
    std::map<std::string, std::set<std::string>> elsewhere_;
    std::set<std::string> keys_;  // every key a lobby has asked for
    std::set<std::string> changed_;
};

}  // namespace tvm::rooms
