#pragma once
// Raw TCP ends on loopback, for bytes and silences no well-behaved phone makes: a peer that
// connects to a port, and a listener that accepts and then does only what the test says.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/lan/NetMessage.h"

namespace tvm {

struct RawPeer {
    int fd = -1;
    std::vector<std::uint8_t> received;

    explicit RawPeer(std::uint16_t port) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    /// Takes over a connection that a RawListener accepted.
    struct Accepted {
        int fd;
    };
    explicit RawPeer(Accepted a) : fd(a.fd) {}
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;
    ~RawPeer() {
        if (fd >= 0) ::close(fd);
    }
    void send(const std::vector<std::uint8_t>& bytes) const {
        (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    // Whether the other end has closed (reads until end of stream or a short wait passes).
    bool closedByPeer() const {
        timeval t{3, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
        std::uint8_t b[256];
        for (;;) {
            const auto n = ::recv(fd, b, sizeof b, 0);
            if (n == 0) return true;
            if (n < 0) return errno == ECONNRESET;  // closed with our bytes unread
        }
    }
    // Takes in whatever has arrived, without waiting.
    void poll() {
        std::uint8_t b[4096];
        for (;;) {
            const auto n = ::recv(fd, b, sizeof b, MSG_DONTWAIT);
            if (n <= 0) return;
            received.insert(received.end(), b, b + n);
        }
    }
    // The received messages, whole ones only, in order.
    std::vector<NetMessage> messages() const {
        NetStreamDecoder d;
        d.feed(received);
        std::vector<NetMessage> out;
        NetMessage m;
        while (d.next(m) == NetStreamDecoder::Result::Message) out.push_back(m);
        return out;
    }
};

// Listens on a loopback port with room for one connection waiting to be accepted.
struct RawListener {
    int fd = -1;
    std::uint16_t port = 0;

    explicit RawListener(std::uint16_t at = 0) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(at);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 0);
        socklen_t n = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
    }
    RawListener(const RawListener&) = delete;
    RawListener& operator=(const RawListener&) = delete;
    ~RawListener() {
        if (fd >= 0) ::close(fd);
    }
    // The next connection, if one arrives within ms.
    std::optional<int> accept(int ms) const {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, ms) != 1) return std::nullopt;
        const int c = ::accept(fd, nullptr, nullptr);
        return c >= 0 ? std::optional<int>(c) : std::nullopt;
    }
};

}  // namespace tvm
