#pragma once
// One client of the room server. Everything a connection does runs on its worker's thread (one
// io_context per worker, run by that thread alone); other threads only hand it frames to send,
// which it queues on its own thread. The first message must be a hello with a known application
// identity; every later byte is checked against the limits before it is acted on.

#include <asio.hpp>
#include <asio/ssl.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/rooms/FrameReader.h"
#include "server/Peer.h"
#include "server/RoomDirectory.h"

namespace tvm::rooms {

struct ServerSettings;

class ServerConnection : public Peer, public std::enable_shared_from_this<ServerConnection> {
public:
    /// io: the worker's context, which the socket belongs to and which alone runs this connection.
    /// tls: the server's TLS context when clients must use TLS, else null.
    ServerConnection(asio::io_context& io, asio::ip::tcp::socket socket, RoomDirectory& directory,
                     const ServerSettings& settings, std::uint64_t id, asio::ssl::context* tls = nullptr);
    ~ServerConnection() override;

    /// Starts reading and the dead-peer timer.
    void start();
    /// Acts on bytes received from the client (the read loop's work; also the fuzz target's way in).
    void receive(const std::uint8_t* data, std::size_t n);
    /// Closes the connection now and frees its place in the directory. Its own thread only.
    void close();
    void send(std::shared_ptr<const std::string> frame) override;
    void closeSoon() override;
    std::uint64_t id() const override { return id_; }
    /// The executor of the worker this connection runs on.
    asio::any_io_executor executor() { return socket_.get_executor(); }

private:
    void waitRead();
    void readTls();
    void flushTls();
    void readAvailable();
    void onFrame(std::string_view body);
    void queue(const std::string& frame);
    void flush();
    void refuse(wire::ErrorCode code, const std::string& message);
    void closeLater();
    void armDeadTimer();
    bool withinRate(std::size_t bytes);

    asio::io_context& io_;
    asio::ip::tcp::socket socket_;
    asio::steady_timer deadTimer_;
    std::unique_ptr<asio::ssl::stream<asio::ip::tcp::socket&>> tls_;
    RoomDirectory& directory_;
    const ServerSettings& settings_;
    std::uint64_t id_;
    FrameReader reader_;
    std::string out_;
    std::string writing_;
    bool writeBusy_ = false;
    bool closeAfterWrite_ = false;
    bool closed_ = false;
    bool welcomed_ = false;
    Session session_;
    Clock::time_point lastHeard_;
    Clock::time_point lastRefill_;
    double messageTokens_;
    double byteTokens_;
};

}  // namespace tvm::rooms
