#pragma once
// What the room directory needs of a connected client: a way to send it frames, to go on with a
// request once the registry has answered, and to drop it. send() and resume() may be called from
// any thread; the peer acts on them on its own thread, in the order they came.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tvm::rooms {

struct Session;

class Peer {
public:
    virtual ~Peer() = default;
    /// Queues a whole frame for sending.
    virtual void send(std::shared_ptr<const std::string> frame) = 0;
    /// Queues a copy of a whole frame (on the peer's own thread: straight into its output, with no
    /// allocation of its own).
    virtual void sendCopy(std::string_view frame) = 0;
    /// Queues frames that say how things stand now (the pages of a room list): they replace any
    /// such frames still waiting, so a peer that reads slowly only ever gets the latest.
    virtual void sendLatest(std::shared_ptr<const std::string> frames) = 0;
    /// Runs then with the peer's session on the peer's own thread, after the frames sent to it
    /// before. Meanwhile (while its session is waiting) it acts on none of its later messages.
    /// Not run at all if the connection has closed by then.
    virtual void resume(std::function<void(Session&)> then) = 0;
    /// Closes the connection (after what is queued has been written).
    virtual void closeSoon() = 0;
    /// A number for log lines.
    virtual std::uint64_t id() const = 0;
};

}  // namespace tvm::rooms
