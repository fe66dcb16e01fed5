#pragma once
// One worker thread of the room server and what runs on it. A worker either runs its io_context
// as it is (TLS connections, which asio's stream reads and writes), or runs a loop of its own for
// plain sockets: one level-triggered epoll set, one wait per pass, a socket read only when it was
// reported readable and written straight from the pass, with writability watched only while
// output waits. Work handed over from other threads (frames for a connection, a connection
// moving in, a registry answer) goes through post() in both cases; the own loop wakes for it
// through an eventfd, and checks its connections' deadlines on a period of its own.

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace tvm::rooms {

class WorkerLoop {
public:
    using Clock = std::chrono::steady_clock;

    /// What the own loop watches: a plain socket of one connection.
    class Socket {
    public:
        virtual ~Socket() = default;
        /// The socket was reported readable (or hung up or failed).
        virtual void readable(std::uint32_t events) = 0;
        /// The socket takes output again.
        virtual void writable() = 0;
        /// Closes the connection if one of its deadlines has passed.
        virtual void checkDeadlines(Clock::time_point now) = 0;
    };

    /// io: the worker's context. own: this worker runs its own loop for plain sockets (else it
    /// runs io, and watch() and its kin are not used).
    WorkerLoop(asio::io_context& io, bool own);
    ~WorkerLoop();
    WorkerLoop(const WorkerLoop&) = delete;
    WorkerLoop& operator=(const WorkerLoop&) = delete;

    /// Runs fn on this worker's thread, after what was posted before it. Any thread.
    void post(std::function<void()> fn);
    /// True on the thread running this worker now.
    bool runningHere() const;
    /// The time this pass of the loop began (own loop, on its thread); else the clock now.
    Clock::time_point now() const;
    /// How often the own loop checks its sockets' deadlines. Before run().
    void setCheckEvery(std::chrono::milliseconds every) { checkEvery_ = every; }
    /// Runs the worker on this thread until finish() has been called and nothing is left to do.
    void run();
    /// One pass of the own loop without waiting (a worker driven by hand, as in the fuzz targets).
    void poll();
    /// Lets run() return once nothing is left to do. Any thread.
    void finish();

    /// Starts watching a plain socket for reading (own loop, its thread). key: unique to the
    /// socket. False (with errno) if the system refuses it.
    bool watch(int fd, std::uint64_t key, std::shared_ptr<Socket> socket);
    /// Changes what a watched socket is watched for: reading, writability, both or neither.
    void change(int fd, std::uint64_t key, bool read, bool write);
    /// Stops watching a socket; it is kept until the end of this pass, whose events may name it.
    void unwatch(int fd, std::uint64_t key);

private:
    /// One wait and what it reported; how many events it had.
    int pass(int timeoutMs);
    void runPosted();
    void checkIfDue();

    asio::io_context& io_;
    bool own_;
    int epoll_ = -1;
    int wake_ = -1;
    std::mutex postMutex_;  // guards the three below
    std::vector<std::function<void()>> posted_;
    bool woken_ = false;
    std::atomic<bool> finishing_{false};
    std::unique_ptr<asio::executor_work_guard<asio::io_context::executor_type>> guard_;
    std::unordered_map<std::uint64_t, std::shared_ptr<Socket>> sockets_;
    std::vector<std::shared_ptr<Socket>> unwatched_;  // let go at the end of the pass
    Clock::time_point now_;
    Clock::time_point nextCheck_;
    std::chrono::milliseconds checkEvery_{250};
};

}  // namespace tvm::rooms
