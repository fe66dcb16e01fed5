#pragma once
// A room server node: accepts clients on one port (on a thread of its own) and spreads them over
// its worker threads, so a connection's work never needs a lock of its own. A worker runs a loop
// of its own over its plain sockets, or, when clients must use TLS, its io_context. The lobby and
// room state is the shared RoomDirectory; its periodic work runs on a housekeeping thread.

#include <asio.hpp>
#include <asio/ssl.hpp>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/RoomDirectory.h"
#include "server/ServerSettings.h"
#include "server/WorkerLoop.h"

namespace tvm::rooms {

class ServerConnection;
class RedisRoomRegistry;

class RoomServer {
public:
    explicit RoomServer(ServerSettings settings);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    /// Binds the port and starts the workers. False (with the reason) when it cannot.
    bool start(std::string& error);
    /// The port it listens on (after start).
    std::uint16_t port() const { return port_; }
    /// Blocks until requestStop() is called, a termination signal arrives, or the idle time runs out;
    /// then stops.
    void wait();
    /// Asks wait() to stop the server. Any thread.
    void requestStop();
    /// Closes every connection and ends the workers. Not from a worker thread.
    void stop();
    /// Clients connected now.
    std::size_t clientCount();

private:
    struct Worker {
        asio::io_context io{1};
        std::unique_ptr<asio::executor_work_guard<asio::io_context::executor_type>> guard;
        std::thread thread;
    };
    struct ClientWorker {
        asio::io_context io{1};
        std::unique_ptr<WorkerLoop> loop;
        std::thread thread;
    };

    void accept();
    void acceptLater();
    /// Takes a place for a new connection from this address, or refuses it (false, with why).
    bool admit(const asio::ip::address& address, std::string& why);
    void release(const asio::ip::address& address);
    void tick();

    ServerSettings settings_;
    std::unique_ptr<RoomDirectory> directory_;
    std::unique_ptr<RedisRoomRegistry> registry_;
    std::unique_ptr<asio::ssl::context> tls_;
    std::vector<std::unique_ptr<ClientWorker>> workers_;
    // Ticks and signals run on a thread of their own, so that building a long room list never
    // holds up a worker's connections; accepting runs on another, so that neither holds it up.
    std::unique_ptr<Worker> housekeeping_;
    std::unique_ptr<Worker> accepting_;
    std::vector<WorkerLoop*> homes_;  // the workers, for connections moving to their room's
    std::unique_ptr<asio::ip::tcp::acceptor> acceptor_;
    std::unique_ptr<asio::steady_timer> tickTimer_;
    std::unique_ptr<asio::steady_timer> acceptTimer_;
    std::chrono::milliseconds acceptPause_{0};  // how long accepting waits now (0: not paused)
    std::chrono::steady_clock::time_point lastFullLog_{};
    std::uint64_t refusedSinceLog_ = 0;
    std::unique_ptr<asio::signal_set> signals_;
    std::uint16_t port_ = 0;
    std::size_t nextWorker_ = 0;
    std::uint64_t nextId_ = 1;
    std::mutex clientsMutex_;
    std::map<std::uint64_t, std::weak_ptr<ServerConnection>> clients_;
    std::mutex countMutex_;  // guards the two counts below
    std::size_t open_ = 0;
    std::map<asio::ip::address, std::uint32_t> perAddress_;
    std::chrono::steady_clock::time_point idleSince_;
    std::mutex stopMutex_;
    std::condition_variable stopCondition_;
    bool stopRequested_ = false;
    bool stopped_flag_ = false;
    std::atomic<bool> stopping_{false};
};

}  // namespace tvm::rooms
