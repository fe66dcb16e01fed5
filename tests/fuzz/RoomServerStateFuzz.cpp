// Drives the room server's whole connection state machine: three connections against one room
// directory, each fed client messages built from the input (hellos, lobbies, rooms whose names
// collide, joins, leaves, rejoins with the tokens the server handed out, master changes, calls,
// heartbeats), raw bytes now and then, time moving on, and connections that drop and come back.
// With a registry of several nodes (when the input's first byte is odd), a new name or a room not
// on this node waits for the registry's answer, which comes when the input says, in order. Every
// frame the server sends must be within the frame limit and parse. Nothing may crash, read out of
// bounds or hang, and once every connection is gone and every time-to-live has passed, no room may
// be left: a place held by nobody is a phantom.

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <asio.hpp>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/stubs/logging.h>

#include "platform/core/Log.h"
#include "platform/rooms/FrameReader.h"
#include "platform/rooms/RoomLimits.h"
#include "platform/rooms/WireFrame.h"
#include "server/RoomDirectory.h"
#include "server/RoomRegistry.h"
#include "server/ServerConnection.h"
#include "server/ServerSettings.h"

using namespace tvm::rooms;

namespace {

constexpr std::size_t kConnections = 3;

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string text(std::size_t most) {
        const std::size_t n = std::min<std::size_t>(byte() % (most + 1), size_ - std::min(at_, size_));
        std::string out(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A registry whose answers come when the input says: the name is free or held nowhere else, or
// another node holds it.
class FuzzRegistry : public RoomRegistry {
public:
    void claim(const std::string&, const std::string&, ClaimAnswer answer) override { pending_.push_back(std::move(answer)); }
    void ownerOf(const std::string&, const std::string&, OwnerAnswer answer) override {
        pending_.push_back(std::move(answer));
    }
    void release(const std::string&, const std::string&) override {}
    bool wantsRooms(Clock::time_point) override { return false; }
    void publish(std::vector<PublishedRoom>) override {}
    std::set<std::string> heldElsewhere(const std::string&) override { return {}; }
    void addRemoteRooms(const std::string&, wire::RoomList&, int&) override {}
    bool remoteChanged(const std::string&) override { return false; }

    void answerOldest(bool elsewhere) {
        if (pending_.empty()) return;
        auto answer = std::move(pending_.front());
        pending_.pop_front();
        answer(elsewhere ? "127.0.0.1:9" : "");
    }
    bool waiting() const { return !pending_.empty(); }

private:
    std::deque<std::function<void(std::string)>> pending_;
};

struct Client {
    int peer = -1;  // our end of the connection's socket pair
    std::shared_ptr<ServerConnection> connection;
    FrameReader reader{RoomLimits::kMaxFrame};
};

class Harness {
public:
    explicit Harness(bool severalNodes) : directory_("fuzz") {
        settings_.heartbeatMs = 1000;
        settings_.deadAfterMs = 6000;
        if (severalNodes) directory_.setRegistry(&registry_);
    }
    ~Harness() {
        for (Client& c : clients_) drop(c);
        loop_.poll();
        // Answers for connections that are gone go nowhere.
        while (registry_.waiting()) registry_.answerOldest(false);
        loop_.poll();
        // Long after every time-to-live: nothing may be left.
        directory_.tick(Clock::now() + std::chrono::milliseconds(2 * RoomLimits::kMaxTtlMs + 1000));
        if (directory_.roomCount() != 0) std::abort();
    }

    void open(Client& c) {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0) std::abort();
        asio::ip::tcp::socket socket(io_);
        asio::error_code ec;
        socket.assign(asio::ip::tcp::v4(), fds[0], ec);
        c.peer = fds[1];
        c.reader = FrameReader(RoomLimits::kMaxFrame);
        c.connection = std::make_shared<ServerConnection>(loop_, std::move(socket), directory_, settings_, ++nextId_);
        c.connection->start();
    }

    void drop(Client& c) {
        if (c.connection) c.connection->close();
        c.connection.reset();
        if (c.peer >= 0) ::close(c.peer);
        c.peer = -1;
    }

    // What the server sent: read and parsed as the game's client would, keeping every token.
    void drain(Client& c) {
        if (c.peer < 0) return;
        for (;;) {
            std::uint8_t* room = c.reader.prepare(4096);
            const ssize_t n = ::read(c.peer, room, 4096);
            if (n <= 0) break;
            c.reader.commit(static_cast<std::size_t>(n));
            std::string_view body;
            for (;;) {
                const auto status = c.reader.next(body);
                if (status == FrameReader::Status::NeedMore) break;
                if (status == FrameReader::Status::TooLong) std::abort();  // the game's client would hang up
                wire::ServerMessage m;
                if (!decodeBody(body, m)) std::abort();
                if (m.has_room_joined() && tokens_.size() < 64) tokens_.push_back(m.room_joined().token());
            }
        }
    }

    void run(Input& in) {
        for (Client& c : clients_) open(c);
        auto now = Clock::now();
        while (!in.done()) {
            const std::uint8_t op = in.byte();
            Client& c = clients_[op % kConnections];
            if (!c.connection) open(c);
            step(c, static_cast<std::uint8_t>(op / kConnections), in, now);
            loop_.poll();
            for (Client& d : clients_) drain(d);
        }
    }

private:
    std::string room(Input& in) { return "R" + std::to_string(in.byte() % 6); }

    void send(Client& c, const wire::ClientMessage& m) {
        const std::string frame = encodeFrame(m);
        c.connection->receive(reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size());
    }

    void step(Client& c, std::uint8_t kind, Input& in, Clock::time_point& now) {
        wire::ClientMessage m;
        switch (kind % 14) {
            case 0: {
                auto* h = m.mutable_hello();
                h->set_app_id(in.byte() % 8 == 0 ? "other-game" : "tovin-vs-murak");
                h->set_game_version(in.byte() % 4 == 0 ? "0.0.2" : "0.0.1");
                h->set_nickname(in.text(12));
                break;
            }
            case 1:
                m.mutable_join_lobby();
                break;
            case 2:
                m.mutable_leave_lobby();
                break;
            case 3: {
                auto* j = m.mutable_join_or_create();
                j->set_room(room(in));
                const std::uint8_t o = in.byte();
                j->mutable_options()->set_listed((o & 1) != 0);
                j->mutable_options()->set_open((o & 2) == 0);
                j->mutable_options()->set_max_players((o >> 2) % 4);
                static constexpr std::array<std::uint32_t, 4> ttls{0, 50, 1000, 600000};
                j->mutable_options()->set_player_ttl_ms(ttls[(o >> 4) % 4]);
                j->mutable_options()->set_empty_room_ttl_ms(ttls[(o >> 6) % 4]);
                break;
            }
            case 4:
                m.mutable_join_room()->set_room(room(in));
                if (in.byte() % 4 == 0 && !tokens_.empty()) m.mutable_join_room()->set_token(tokens_[in.byte() % tokens_.size()]);
                break;
            case 5:
                m.mutable_leave_room()->set_inactive((in.byte() & 1) != 0);
                break;
            case 6:
                m.mutable_rejoin()->set_room(room(in));
                if (!tokens_.empty()) m.mutable_rejoin()->set_token(tokens_[in.byte() % tokens_.size()]);
                break;
            case 7:
                m.mutable_set_master()->set_actor(in.byte() % 5);
                break;
            case 8: {
                auto* call = m.mutable_call();
                call->set_method(in.byte() % 8 == 0 ? std::string() : "sendChat");
                const std::uint8_t args = in.byte() % 4;
                for (std::uint8_t i = 0; i < args; ++i) call->add_args()->set_s(in.text(40));
                break;
            }
            case 9:
                m.mutable_heartbeat()->set_sent_us(in.byte());
                break;
            case 10: {
                const std::string raw = in.text(24);
                c.connection->receive(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size());
                return;
            }
            case 11:
                // Time moves on, by up to about five seconds.
                now += std::chrono::milliseconds(20 * in.byte());
                directory_.tick(now);
                return;
            case 12:
                registry_.answerOldest((in.byte() & 1) != 0);
                return;
            default:
                drop(c);  // the connection goes; it comes back at its next message
                return;
        }
        send(c, m);
    }

    asio::io_context io_;
    WorkerLoop loop_{io_, true};
    ServerSettings settings_;
    FuzzRegistry registry_;
    RoomDirectory directory_;
    std::array<Client, kConnections> clients_;
    std::vector<std::string> tokens_;
    std::uint64_t nextId_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        tvm::Log::setConsole(false);
        // Texts cut from the input are often not UTF-8; protobuf's line about each is noise here.
        google::protobuf::SetLogHandler(nullptr);
        return true;
    }();
    (void)quiet;
    Input in(data, size);
    Harness harness((in.byte() & 1) != 0);
    harness.run(in);
    return 0;
}
