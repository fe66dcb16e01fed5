#pragma once
// A bare protocol client over a blocking socket, for sending what the game's client never would.

#include <asio.hpp>
#include <optional>
#include <string>

#include "platform/rooms/rooms.pb.h"

namespace tvm::rooms::test {

class RawClient {
public:
    explicit RawClient(int port);
    /// From this loopback address (e.g. "127.0.0.2"), and with this receive buffer in bytes (0:
    /// the system's), for a client that reads slowly or not at all.
    RawClient(int port, const std::string& from, int receiveBuffer = 0);
    bool connected() const { return connected_; }
    void send(const wire::ClientMessage& m);
    void sendBytes(const std::string& bytes);
    /// Sends the bytes in writes of at most piece bytes each, none held back to be joined.
    void sendInPieces(const std::string& bytes, std::size_t piece);
    /// Closes the sending half of the connection (the client still reads).
    void finishSending();
    /// The next message within the time limit, or nothing (closed or silent).
    std::optional<wire::ServerMessage> next(int limitMs = 3000);
    /// The next message of a kind, skipping others (room lists, heartbeats).
    std::optional<wire::ServerMessage> nextOf(wire::ServerMessage::KindCase kind, int limitMs = 3000);
    /// Whether the server closed the connection within the time limit.
    bool closedByServer(int limitMs = 3000);
    /// The next frame's body size, as it came (after next() or nextOf(): the last one's).
    std::size_t lastFrameSize() const { return lastFrameSize_; }
    /// Says hello with this identity.
    void hello(const std::string& appId = "tovin-vs-murak", const std::string& nickname = "raw",
               const std::string& version = "0.0.1");

private:
    asio::io_context io_;
    asio::ip::tcp::socket socket_{io_};
    std::string buffer_;
    std::size_t lastFrameSize_ = 0;
    bool connected_ = false;
};

}  // namespace tvm::rooms::test
