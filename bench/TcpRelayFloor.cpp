// The floor a relay cannot beat: a single-threaded epoll loop that pairs connections in the order
// they arrive and copies every receive of one to the other with one send. Used beside the room
// server in the relay benchmark, under the same load, to measure what one receive plus one send
// of a small TCP segment costs on loopback.
//
//   tcp_relay_floor PORT      (listens on 127.0.0.1 until SIGTERM; prints "listening 127.0.0.1:PORT")

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace {
volatile sig_atomic_t stopping = 0;
void onSignal(int) { stopping = 1; }
}  // namespace

int main(int argc, char** argv) {
    const int port = argc > 1 ? std::atoi(argv[1]) : 0;
    signal(SIGTERM, onSignal);
    signal(SIGINT, onSignal);
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const int one = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener, 1024) != 0) {
        std::perror("tcp_relay_floor");
        return 1;
    }
    socklen_t len = sizeof addr;
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    std::printf("listening 127.0.0.1:%d\n", ntohs(addr.sin_port));
    std::fflush(stdout);
    const int ep = epoll_create1(0);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = listener;
    epoll_ctl(ep, EPOLL_CTL_ADD, listener, &ev);
    std::unordered_map<int, int> partner;
    int waiting = -1;
    char buf[16384];
    epoll_event events[256];
    while (!stopping) {
        const int n = epoll_wait(ep, events, 256, 200);
        for (int i = 0; i < n; ++i) {
            const int fd = events[i].data.fd;
            if (fd == listener) {
                for (;;) {
                    const int c = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK);
                    if (c < 0) break;
                    setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    epoll_event cev{};
                    cev.events = EPOLLIN;
                    cev.data.fd = c;
                    epoll_ctl(ep, EPOLL_CTL_ADD, c, &cev);
                    if (waiting < 0) {
                        waiting = c;
                    } else {
                        partner[c] = waiting;
                        partner[waiting] = c;
                        waiting = -1;
                    }
                }
                continue;
            }
            const ssize_t got = recv(fd, buf, sizeof buf, 0);
            if (got <= 0) {
                epoll_ctl(ep, EPOLL_CTL_DEL, fd, nullptr);
                close(fd);
                partner.erase(fd);
                continue;
            }
            if (auto it = partner.find(fd); it != partner.end()) send(it->second, buf, static_cast<size_t>(got), MSG_NOSIGNAL);
        }
    }
    return 0;
}
