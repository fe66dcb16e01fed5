#pragma once
// One client of the room server. Everything a connection does runs on its home worker's thread;
// other threads only hand it frames to send, through its inbox, which it empties on its own
// thread in the order they came. A plain connection is a socket of its worker's own loop: read
// when the loop reports it readable, written straight away, watched for writability only while
// output waits. Once it is in a room, it moves to the worker that is home to that room, so the
// players of a room relay to each other on one thread without handing frames across. A TLS
// connection stays on the worker it started on, whose io_context runs its stream. The first
// message must be a hello with a known application identity, within the hello deadline; every
// later byte is checked against the limits before it is acted on. While a request waits on the
// room registry, the connection reads nothing more: what it has already received waits in its
// frame buffer (at most one read), and the rest in the system's, until the answer comes. What
// waits to go out is bounded: frames up to the server's byte limit (a client that leaves more
// unread is dropped), and of the room list only the latest.

#include <asio.hpp>
#include <asio/ssl.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/rooms/FrameReader.h"
#include "server/Peer.h"
#include "server/RoomDirectory.h"
#include "server/WorkerLoop.h"

namespace tvm::rooms {

struct ServerSettings;

class ServerConnection : public Peer,
                         public WorkerLoop::Socket,
                         public std::enable_shared_from_this<ServerConnection> {
public:
    /// home: the worker that alone runs this connection; the socket belongs to its context.
    /// tls: the server's TLS context when clients must use TLS (the worker runs its context),
    /// else null (the worker runs its own loop).
    ServerConnection(WorkerLoop& home, asio::ip::tcp::socket socket, RoomDirectory& directory,
                     const ServerSettings& settings, std::uint64_t id, asio::ssl::context* tls = nullptr);
    ~ServerConnection() override;

    /// The workers a plain connection may move to, so that all players of a room share one (none
    /// set: it stays where it started). Before start().
    void setWorkers(const std::vector<WorkerLoop*>* workers) { workers_ = workers; }
    /// Starts reading and the dead-peer timer.
    void start();
    /// Acts on bytes received from the client (the read loop's work; also the fuzz target's way in).
    void receive(const std::uint8_t* data, std::size_t n);
    /// Closes the connection now and frees its place in the directory. Its own thread only.
    void close();
    /// Closes the connection from any thread: on its own thread, after what its inbox holds.
    void closeFromAnyThread();
    /// Something to hold while the connection is open (the server's count of its connections);
    /// let go when it closes.
    void holdWhileOpen(std::shared_ptr<void> slot) { slot_ = std::move(slot); }
    void send(std::shared_ptr<const std::string> frame) override;
    void sendLatest(std::shared_ptr<const std::string> frames) override;
    void sendCopy(std::string_view frame) override;
    void resume(std::function<void(Session&)> then) override;
    void closeSoon() override;
    std::uint64_t id() const override { return id_; }
    void readable(std::uint32_t events) override;
    void writable() override;
    void checkDeadlines(Clock::time_point now) override;

private:
    enum class Then { Nothing, CloseSoon, Close };

    bool atHome() const;
    void deliver(std::shared_ptr<const std::string> frame, Then then);
    void postInboxLocked();
    void takeInbox();
    /// Acts on the whole frames received while the session waited, then reads on.
    void goOn();
    /// Acts on the whole frames in reader_; true if there was one.
    bool takeBuffered();
    WorkerLoop* roomHome() const;
    void moveTo(WorkerLoop& target);
    void arrive();
    void closeSoonHere();
    void receiveAt(const std::uint8_t* data, std::size_t n, Clock::time_point now);
    /// What the loop watches the socket for; a system call only when that changes.
    void watchFor(bool read, bool write);
    void readTls();
    void flushTls();
    void readAvailable();
    /// After a read: moves to its room's worker if it should, else waits for the next read.
    void readOn();
    void onFrame(std::string_view body);
    /// Passes a call within the limits on to the room's other players.
    void relay(std::string_view call);
    void queue(std::string_view frame);
    void setLatest(std::shared_ptr<const std::string> frames);
    void takeLatest();
    void overflow(std::size_t waiting);
    void timeOut(const std::string& what);
    void flush();
    void refuse(wire::ErrorCode code, const std::string& message);
    /// Answers a call that is not relayed (not fatal).
    void callError(wire::ErrorCode code, const char* message);
    void closeLater();
    void armDeadTimer();
    /// Closes the connection, or times it out, when a deadline has passed; false if it has ended.
    bool deadlinesKept(Clock::time_point now);
    bool withinRate(std::size_t bytes);

    std::atomic<WorkerLoop*> home_;
    std::atomic<bool> moving_{false};
    std::atomic<bool> inboxFull_{false};
    const std::vector<WorkerLoop*>* workers_ = nullptr;
    std::mutex inboxMutex_;  // guards the inbox and what it asks for
    std::vector<std::shared_ptr<const std::string>> inbox_;
    std::shared_ptr<const std::string> inboxLatest_;
    std::vector<std::function<void(Session&)>> inboxResumes_;
    std::size_t inboxBytes_ = 0;
    bool inboxOverflow_ = false;
    Then inboxThen_ = Then::Nothing;
    bool inboxPosted_ = false;
    asio::ip::tcp::socket socket_;  // a TLS connection's; a plain one's socket is fd_
    int fd_ = -1;
    bool watched_ = false;
    bool watchRead_ = false;
    bool watchWrite_ = false;
    std::optional<asio::steady_timer> deadTimer_;  // a TLS connection's (a plain one's loop checks)
    std::unique_ptr<asio::ssl::stream<asio::ip::tcp::socket&>> tls_;
    RoomDirectory& directory_;
    const ServerSettings& settings_;
    std::uint64_t id_;
    FrameReader reader_;
    std::vector<std::uint8_t> tlsRead_;  // what a TLS read decrypts into (TLS connections only)
    std::string out_;
    std::size_t listInOut_ = 0;  // bytes at the front of out_ that are a room list's pages
    std::shared_ptr<const std::string> latest_;  // the room list waiting until out_ is empty
    std::string writing_;
    bool writeBusy_ = false;
    bool closeAfterWrite_ = false;
    bool closed_ = false;
    bool welcomed_ = false;
    bool overflowed_ = false;
    bool closingSeen_ = false;
    std::shared_ptr<void> slot_;
    Session session_;
    Clock::time_point openedAt_;
    std::optional<Clock::time_point> partialSince_;  // when the frame now arriving began
    Clock::time_point lastHeard_;
    Clock::time_point lastRefill_;
    double messageTokens_;
    double byteTokens_;
};

}  // namespace tvm::rooms
