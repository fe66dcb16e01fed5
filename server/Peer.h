#pragma once
// What the room directory needs of a connected client: a way to send it frames and to drop it.
// send() may be called from any thread; the peer queues the frame on its own thread.

#include <cstdint>
#include <memory>
#include <string>

namespace tvm::rooms {

class Peer {
public:
    virtual ~Peer() = default;
    /// Queues a whole frame for sending.
    virtual void send(std::shared_ptr<const std::string> frame) = 0;
    /// Queues frames that say how things stand now (the pages of a room list): they replace any
    /// such frames still waiting, so a peer that reads slowly only ever gets the latest.
    virtual void sendLatest(std::shared_ptr<const std::string> frames) = 0;
    /// Closes the connection (after what is queued has been written).
    virtual void closeSoon() = 0;
    /// A number for log lines.
    virtual std::uint64_t id() const = 0;
};

}  // namespace tvm::rooms
