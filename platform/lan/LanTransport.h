#pragma once
// The sockets of the local-network layer, run by asio on a thread of their own: a host that
// accepts one client (a second one is refused while the first is connected), a client connection,
// the broadcaster that announces a host, and the listener for announcements. Nothing here touches
// the game: what arrives is queued as events that the main thread takes with takeEvents().
// Every call is made from the main thread.
//
// What a peer sends is read only as fast as the game takes it: once kMaxQueuedMessages messages
// (or kMaxQueuedBytes of them) wait for the game, the connection is not read again until the game
// has taken some, so the rest stays in the kernel and the peer's sending slows down. What this side
// sends waits in a queue of at most kMaxOutgoingBytes; a peer that lets it fill has stopped
// reading and is dropped.
//
// With a replay's tape, what arrives and what the calls answer are kept on it as they happen;
// when the tape plays, they come from it in the frames they came in, and no socket is opened and
// nothing is sent.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/lan/NetMessage.h"

namespace tvm {

class NetworkTape;

struct LanEvent {
    enum class Kind {
        Accepted,       // the host's client connected
        Connected,      // this client reached its host
        ConnectFailed,  // this client could not reach its host (text: why)
        Disconnected,   // the connection ended (text: why)
        Message,        // a message arrived on the connection
        Broadcast,      // a datagram arrived on the broadcast port (address: its sender)
        Log,            // something the main thread should log (text)
    };
    Kind kind = Kind::Log;
    /// The connection an event belongs to (Accepted to Message).
    std::uint64_t connection = 0;
    NetMessage message;
    std::string address;
    std::vector<std::uint8_t> datagram;
    std::string text;
};

class LanTransport {
public:
    static constexpr std::size_t kMaxQueuedMessages = 256;
    static constexpr std::size_t kMaxQueuedBytes = 256 * 1024;
    static constexpr std::size_t kMaxOutgoingBytes = 1024 * 1024;

    LanTransport();
    /// Closes every socket and ends the thread.
    ~LanTransport();
    LanTransport(const LanTransport&) = delete;
    LanTransport& operator=(const LanTransport&) = delete;

    /// Listens for a client on every local address at port (0: any free port); false and why in
    /// error when it cannot.
    bool host(std::uint16_t port, std::string& error);
    /// The port the host listens on, or 0.
    std::uint16_t hostPort() const;
    /// Stops listening and closes the connection of its client.
    void stopHosting();
    /// Starts connecting to a host, giving up (ConnectFailed) after timeoutSec; returns the new
    /// connection's id.
    std::uint64_t connect(const std::string& address, std::uint16_t port, double timeoutSec = 3);
    /// Closes the current connection, if any; no event of it follows.
    void closeConnection();
    /// Queues a whole message (a frame) on the current connection; false when there is none, or
    /// when the peer has left so much unread that the connection is dropped (Disconnected).
    bool send(std::vector<std::uint8_t> frame);

    /// Sends datagram to each address at port, now and every intervalSec; false and why when the
    /// socket cannot be opened.
    bool startAnnouncing(const std::vector<std::string>& addresses, std::uint16_t port,
                         std::vector<std::uint8_t> datagram, double intervalSec, std::string& error);
    /// Stops announcing.
    void stopAnnouncing();
    /// Receives datagrams on port of every local address, shared with other listeners of this
    /// machine; false and why when it cannot.
    bool startListening(std::uint16_t port, std::string& error);
    /// Stops listening for datagrams.
    void stopListening();

    /// The events since the last call, in the order they happened, with at most maxMessages
    /// Message events; the rest wait for the next call.
    std::vector<LanEvent> takeEvents(std::size_t maxMessages = SIZE_MAX);
    /// Messages received and not yet taken (never far above kMaxQueuedMessages).
    std::size_t queuedMessages() const;

    /// Keeps the traffic on tape, or plays it from the tape (not owned; null: the network alone).
    void setTape(NetworkTape* tape) { tape_ = tape; }

private:
    struct Impl;
    std::vector<LanEvent> takeFromNetwork(std::size_t maxMessages);
    bool playsTape() const;
    bool playAnswer(char tag, std::string& error, std::uint64_t& value);
    void keepAnswer(char tag, bool ok, std::uint64_t value, const std::string& error);

    std::unique_ptr<Impl> impl_;
    NetworkTape* tape_ = nullptr;
    std::uint16_t tapePort_ = 0;  // the port a played host listened on
};

}  // namespace tvm
