/*
 * Talks to a room server on loopback through blocking calls, with poll() supplying the time limits
 * on reads. Outgoing messages are framed and written at once, while incoming bytes collect in
 * buffer_ until a whole frame can be cut off its front. Socket errors do not throw: the
 * constructors turn them into connected(), and the reading methods into an empty result or a
 * closed connection.
 */
#include "tests/rooms/RawClient.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "platform/rooms/WireFrame.h"

namespace tvm::rooms::test {

RawClient::RawClient(int port) {
    asio::error_code ec;
    socket_.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)}, ec);
    connected_ = !ec;
}

RawClient::RawClient(int port, const std::string& from, int receiveBuffer) {
    asio::error_code ec;
    socket_.open(asio::ip::tcp::v4(), ec);
    // Set before connecting, because TCP settles its window scaling during the handshake and a
    // small buffer should already count there.
    if (receiveBuffer > 0) socket_.set_option(asio::socket_base::receive_buffer_size(receiveBuffer), ec);
    // Port 0 lets the system choose the local port; only the address is fixed.
    if (!from.empty()) socket_.bind({asio::ip::make_address(from), 0}, ec);
    if (!ec) socket_.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)}, ec);
    connected_ = !ec;
}

void RawClient::send(const wire::ClientMessage& m) { sendBytes(encodeFrame(m)); }

void RawClient::sendBytes(const std::string& bytes) {
    asio::error_code ec;
    asio::write(socket_, asio::buffer(bytes), ec);
}

// piece must be at least 1, or the loop would never advance. Ten bytes with a piece of 4 go out as
// 4, 4 and 2.
void RawClient::sendInPieces(const std::string& bytes, std::size_t piece) {
    asio::error_code ec;
    // Without this, the system could hold back small writes and join them into one segment.
    socket_.set_option(asio::ip::tcp::no_delay(true), ec);
    for (std::size_t at = 0; at < bytes.size() && !ec; at += piece) {
        asio::write(socket_, asio::buffer(bytes.data() + at, std::min(piece, bytes.size() - at)), ec);
    }
}

void RawClient::finishSending() {
    asio::error_code ec;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ec);
}

std::optional<wire::ServerMessage> RawClient::next(int limitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        if (buffer_.size() >= 4) {
            const auto* p = reinterpret_cast<const unsigned char*>(buffer_.data());
            // The length prefix is big-endian and leaves itself out: 00 00 01 02 means a body of
            // 258 bytes. Widening before the shift keeps a high first byte from overflowing an
            // int.
            const std::size_t n = (std::size_t{p[0]} << 24) | (std::size_t{p[1]} << 16) | (std::size_t{p[2]} << 8) | p[3];
            if (buffer_.size() >= 4 + n) {
                wire::ServerMessage m;
                lastFrameSize_ = n;
                const bool ok = m.ParseFromArray(buffer_.data() + 4, static_cast<int>(n));
                // The frame is removed even when it did not parse, so the next call starts at the
                // following frame. Bytes of later frames stay buffered.
                buffer_.erase(0, 4 + n);
                if (ok) return m;
                return std::nullopt;
            }
        }
        // A limit of 0 takes only what has already arrived.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        // The socket blocks, so read_some() is called only once poll() reports data or a close;
        // otherwise it could outlast the limit.
        pollfd pfd{socket_.native_handle(), POLLIN, 0};
        // A negative timeout would make poll() wait forever, hence the clamp once the deadline has
        // passed.
        if (::poll(&pfd, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0))) <= 0) return std::nullopt;
        char chunk[4096];
        asio::error_code ec;
        const std::size_t got = socket_.read_some(asio::buffer(chunk), ec);
        if (ec || got == 0) return std::nullopt;
        buffer_.append(chunk, got);
    }
}

// One deadline covers all the messages skipped, and those are lost to later calls. A frame that
// does not parse ends the wait too.
std::optional<wire::ServerMessage> RawClient::nextOf(wire::ServerMessage::KindCase kind, int limitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        auto m = next(static_cast<int>(left.count()));
        if (!m) return std::nullopt;
        if (m->kind_case() == kind) return m;
    }
}

// Data that arrives meanwhile is thrown away, not added to buffer_, so next() cannot be relied on
// afterwards. A read error, such as a reset, counts as closed.
bool RawClient::closedByServer(int limitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd pfd{socket_.native_handle(), POLLIN, 0};
        if (::poll(&pfd, 1, static_cast<int>(left.count())) <= 0) return false;
        char chunk[4096];
        asio::error_code ec;
        const std::size_t got = socket_.read_some(asio::buffer(chunk), ec);
        if (ec || got == 0) return true;
    }
}

void RawClient::hello(const std::string& appId, const std::string& nickname, const std::string& version) {
    wire::ClientMessage m;
    m.mutable_hello()->set_app_id(appId);
    m.mutable_hello()->set_nickname(nickname);
    m.mutable_hello()->set_game_version(version);
    send(m);
}

}  // namespace tvm::rooms::test
