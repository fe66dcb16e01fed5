// Heartbeat round trips of a room server that holds many rooms, on loopback only. Makes N rooms
// (four to a connection; each connection then closes and its places are kept), keeps a lobby
// client reading every room list, makes and drops a room every 100 ms, and measures for S seconds
// the round trip of a heartbeat sent every 20 ms and the time from asking for a room to being in
// it. Prints one JSON line (milliseconds).
//
//   room_heartbeat_probe --port P [--rooms N] [--seconds S]

#include <CLI/CLI.hpp>
#include <algorithm>
#include <asio.hpp>
#include <chrono>
#include <cstdio>
#include <deque>
#include <poll.h>
#include <string>
#include <vector>

#include "platform/rooms/FrameReader.h"
#include "platform/rooms/RoomLimits.h"
#include "platform/rooms/WireFrame.h"

using namespace tvm::rooms;
using Clock = std::chrono::steady_clock;

namespace {

double nowMs() { return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count(); }

class Connection {
public:
    Connection(asio::io_context& io, int port) : socket_(io) {
        socket_.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
        socket_.set_option(asio::ip::tcp::no_delay(true));
        wire::ClientMessage hello;
        hello.mutable_hello()->set_app_id("tovin-vs-murak");
        hello.mutable_hello()->set_game_version("0.0.1");
        hello.mutable_hello()->set_nickname("probe");
        send(hello);
    }
    void send(const wire::ClientMessage& m) { asio::write(socket_, asio::buffer(encodeFrame(m))); }
    int fd() { return socket_.native_handle(); }
    /// Reads what is there (after poll said so) and returns the whole messages.
    std::vector<wire::ServerMessage> take() {
        std::vector<wire::ServerMessage> out;
        std::uint8_t* room = reader_.prepare(64 * 1024);
        asio::error_code ec;
        const std::size_t n = socket_.read_some(asio::buffer(room, 64 * 1024), ec);
        if (ec) throw std::runtime_error("the server closed a connection: " + ec.message());
        reader_.commit(n);
        std::string_view body;
        while (reader_.next(body) == FrameReader::Status::Frame) {
            wire::ServerMessage m;
            if (decodeBody(body, m)) out.push_back(std::move(m));
        }
        return out;
    }
    /// Waits for a message of a kind, dropping others, with a heartbeat every half second so a
    /// slow server does not count this client as gone.
    wire::ServerMessage waitFor(wire::ServerMessage::KindCase kind) {
        for (;;) {
            while (!pending_.empty()) {
                wire::ServerMessage m = std::move(pending_.front());
                pending_.pop_front();
                if (m.kind_case() == kind) return m;
            }
            pollfd p{fd(), POLLIN, 0};
            if (::poll(&p, 1, 500) <= 0) {
                wire::ClientMessage beat;
                beat.mutable_heartbeat();
                send(beat);
                continue;
            }
            for (auto& m : take()) pending_.push_back(std::move(m));
        }
    }

private:
    asio::ip::tcp::socket socket_;
    FrameReader reader_{RoomLimits::kMaxFrame};
    std::deque<wire::ServerMessage> pending_;  // read, not yet asked for
};

wire::ClientMessage create(const std::string& name, std::uint32_t ttlMs) {
    wire::ClientMessage m;
    auto* j = m.mutable_join_or_create();
    j->set_room(name);
    j->mutable_options()->set_listed(true);
    j->mutable_options()->set_open(true);
    j->mutable_options()->set_max_players(2);
    j->mutable_options()->set_player_ttl_ms(ttlMs);
    j->mutable_options()->set_empty_room_ttl_ms(ttlMs);
    return m;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0, rooms = 10000;
    double seconds = 20;
    CLI::App app{"Heartbeat round trips of a room server holding many rooms (loopback only)"};
    app.add_option("--port", port, "Room server port on 127.0.0.1")->required()->check(CLI::Range(1, 65535));
    app.add_option("--rooms", rooms, "Rooms to make first")->check(CLI::Range(0, 100000));
    app.add_option("--seconds", seconds, "Measured window")->check(CLI::Range(1.0, 600.0));
    CLI11_PARSE(app, argc, argv);
    asio::io_context io;
    try {
        for (int made = 0; made < rooms; made += 4) {
            Connection c(io, port);
            for (int k = made; k < std::min(rooms, made + 4); ++k) c.send(create("probe-room-" + std::to_string(k), 600000));
            for (int k = made; k < std::min(rooms, made + 4); ++k) c.waitFor(wire::ServerMessage::kRoomJoined);
        }
        Connection beat(io, port), lobby(io, port), churn(io, port);
        beat.waitFor(wire::ServerMessage::kWelcome);
        churn.waitFor(wire::ServerMessage::kWelcome);
        wire::ClientMessage join;
        join.mutable_join_lobby();
        lobby.send(join);
        wire::ClientMessage leave;
        leave.mutable_leave_room()->set_inactive(false);

        std::vector<double> rtt, joins;
        std::uint64_t lists = 0;
        const double start = nowMs();
        double nextBeat = start, nextChurn = start;
        double asked = -1;  // when the room now awaited was asked for (-1: none)
        int churned = 0;
        while (nowMs() - start < seconds * 1000) {
            const double t = nowMs();
            if (t >= nextBeat) {
                wire::ClientMessage m;
                m.mutable_heartbeat()->set_sent_us(static_cast<std::uint64_t>(t * 1000));
                beat.send(m);
                if (static_cast<long>(nextBeat - start) % 1000 < 20) lobby.send(m);  // the lobby client's own, once a second
                nextBeat += 20;
            }
            if (asked < 0 && t >= nextChurn) {
                churn.send(create("probe-churn-" + std::to_string(churned++), 0));
                asked = t;
                nextChurn += 100;
            }
            pollfd fds[3] = {{beat.fd(), POLLIN, 0}, {lobby.fd(), POLLIN, 0}, {churn.fd(), POLLIN, 0}};
            const double wait = std::max(0.0, std::min(nextBeat, asked >= 0 ? nextBeat : nextChurn) - nowMs());
            if (::poll(fds, 3, static_cast<int>(wait) + 1) <= 0) continue;
            if (fds[0].revents != 0) {
                for (auto& m : beat.take()) {
                    if (m.has_heartbeat()) rtt.push_back(nowMs() - static_cast<double>(m.heartbeat().sent_us()) / 1000.0);
                }
            }
            if (fds[1].revents != 0) {
                for (auto& m : lobby.take()) lists += m.has_room_list() && !m.room_list().more() ? 1 : 0;
            }
            if (fds[2].revents != 0) {
                for (auto& m : churn.take()) {
                    if (m.has_room_joined() && asked >= 0) {
                        joins.push_back(nowMs() - asked);
                        asked = -1;
                        churn.send(leave);
                    }
                }
            }
        }
        std::printf(
            "{\"rooms\":%d,\"window_s\":%.0f,\"heartbeats\":%zu,\"heartbeat_p50_ms\":%.3f,\"heartbeat_p99_ms\":%.3f,"
            "\"heartbeat_max_ms\":%.3f,\"creates\":%zu,\"create_p50_ms\":%.3f,\"create_p99_ms\":%.3f,\"create_max_ms\":%.3f,"
            "\"lists\":%llu}\n",
            rooms, seconds, rtt.size(), percentile(rtt, 0.5), percentile(rtt, 0.99), percentile(rtt, 1.0), joins.size(),
            percentile(joins, 0.5), percentile(joins, 0.99), percentile(joins, 1.0), static_cast<unsigned long long>(lists));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "room_heartbeat_probe: %s\n", e.what());
        return 1;
    }
    return 0;
}
