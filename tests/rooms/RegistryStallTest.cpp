// A room registry whose Redis stops answering: the connection waiting on it holds back its later
// messages, in order, and every other connection goes on being served.

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <asio.hpp>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/rooms/RawClient.h"
#include "tests/rooms/ServerProcess.h"

namespace tvm::rooms::test {
namespace {

/// A stand-in Redis on loopback that answers what the registry asks with an empty store, except
/// the one request about the room name it is told to stall on: that waits until answer() (or the
/// end of the test), and the test can wait until it has arrived.
class StallingRedis {
public:
    explicit StallingRedis(std::string stalledName) : stalledKeyEnd_(":" + std::move(stalledName)) {
        acceptor_.open(asio::ip::tcp::v4());
        acceptor_.bind({asio::ip::make_address("127.0.0.1"), 0});
        acceptor_.listen();
        accepting_ = std::thread([this] { acceptLoop(); });
    }
    ~StallingRedis() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            released_ = true;
        }
        changed_.notify_all();
        asio::error_code ignored;
        ::shutdown(acceptor_.native_handle(), SHUT_RDWR);  // wakes the blocked accept
        accepting_.join();  // before the close, which the accepting thread would race with
        acceptor_.close(ignored);
        {
            std::lock_guard lock(mutex_);
            for (auto& s : sockets_) s->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        }
        for (auto& t : serving_) t.join();
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()); }
    /// Waits until the stalled request has come; false if it has not within the limit.
    bool stalled(int limitMs = 5000) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return held_; });
    }
    /// Answers the stalled request: the name is free.
    void answer() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

private:
    void acceptLoop() {
        for (;;) {
            auto socket = std::make_shared<asio::ip::tcp::socket>(io_);
            asio::error_code ec;
            acceptor_.accept(*socket, ec);
            if (ec) return;
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            sockets_.push_back(socket);
            serving_.emplace_back([this, socket] { serve(*socket); });
        }
    }

    // One command of the Redis protocol: an array of bulk strings.
    static std::optional<std::vector<std::string>> readCommand(asio::ip::tcp::socket& s, std::string& in) {
        asio::error_code ec;
        const auto line = [&]() -> std::optional<std::string> {
            for (;;) {
                if (auto end = in.find("\r\n"); end != std::string::npos) {
                    std::string l = in.substr(0, end);
                    in.erase(0, end + 2);
                    return l;
                }
                char chunk[4096];
                const std::size_t n = s.read_some(asio::buffer(chunk), ec);
                if (ec) return std::nullopt;
                in.append(chunk, n);
            }
        };
        auto head = line();
        if (!head || head->empty() || (*head)[0] != '*') return std::nullopt;
        std::vector<std::string> args;
        for (int i = std::stoi(head->substr(1)); i > 0; --i) {
            auto len = line();
            if (!len || len->empty() || (*len)[0] != '$') return std::nullopt;
            const std::size_t n = std::stoul(len->substr(1));
            while (in.size() < n + 2) {
                char chunk[4096];
                const std::size_t got = s.read_some(asio::buffer(chunk), ec);
                if (ec) return std::nullopt;
                in.append(chunk, got);
            }
            args.push_back(in.substr(0, n));
            in.erase(0, n + 2);
        }
        return args;
    }

    void serve(asio::ip::tcp::socket& s) {
        std::string in;
        while (auto command = readCommand(s, in)) {
            const auto& c = *command;
            std::string reply = "+OK\r\n";
            if (c[0] == "EVAL" && c.size() > 3 && c[2] == "1") {
                const std::string& key = c[3];
                if (key.size() >= stalledKeyEnd_.size() &&
                    key.compare(key.size() - stalledKeyEnd_.size(), stalledKeyEnd_.size(), stalledKeyEnd_) == 0) {
                    std::unique_lock lock(mutex_);
                    held_ = true;
                    changed_.notify_all();
                    changed_.wait(lock, [this] { return released_; });
                }
                reply = "$0\r\n\r\n";  // free, or no other holder
            } else if (c[0] == "EVAL" && c.size() > 2) {
                const int keys = std::stoi(c[2]);
                reply = "*" + std::to_string(keys) + "\r\n";
                for (int i = 0; i < keys; ++i) reply += ":1\r\n";
            } else if (c[0] == "SMEMBERS" || c[0] == "HGETALL" || c[0] == "EXEC") {
                reply = "*0\r\n";
            } else if (c[0] == "MGET") {
                reply = "*" + std::to_string(c.size() - 1) + "\r\n";
                for (std::size_t i = 1; i < c.size(); ++i) reply += "$-1\r\n";
            }
            asio::error_code ec;
            asio::write(s, asio::buffer(reply), ec);
            if (ec) return;
        }
    }

    std::string stalledKeyEnd_;
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_{io_};
    std::thread accepting_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::shared_ptr<asio::ip::tcp::socket>> sockets_;
    std::vector<std::thread> serving_;
    bool held_ = false, released_ = false, stopping_ = false;
};

wire::ClientMessage heartbeat(std::uint64_t sent) {
    wire::ClientMessage m;
    m.mutable_heartbeat()->set_sent_us(sent);
    return m;
}

TEST(RegistryStall, AClaimWaitingOnRedisHoldsBackOnlyItsOwnConnection) {
    struct Case {
        const char* what;
        const char* threads;
        bool lobby;   // the other connection asks the room directory (else it only sends a heartbeat)
        bool create;  // the waiting connection claims a new name (else it looks for a room elsewhere)
    };
    const Case cases[] = {
        {"a create, and a heartbeat on the same worker thread", "1", false, true},
        {"a create, and joining the lobby from another worker", "2", true, true},
        {"a join of a room held nowhere, and a heartbeat on the same worker thread", "1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StallingRedis redis("Stalled");
        ServerProcess server({"--threads", c.threads, "--redis", redis.address(), "--node", "n"});
        ASSERT_TRUE(server.started());
        RawClient asker(server.port());
        RawClient other(server.port());
        asker.hello("tovin-vs-murak", "Asker");
        other.hello("tovin-vs-murak", "Other");
        ASSERT_TRUE(asker.nextOf(wire::ServerMessage::kWelcome));
        ASSERT_TRUE(other.nextOf(wire::ServerMessage::kWelcome));

        // A request whose question Redis sits on, and a heartbeat right behind it.
        wire::ClientMessage request;
        if (c.create) {
            request.mutable_join_or_create()->set_room("Stalled");
        } else {
            request.mutable_join_room()->set_room("Stalled");
        }
        asker.send(request);
        asker.send(heartbeat(7));
        ASSERT_TRUE(redis.stalled());

        // The other connection is answered while the claim still waits.
        if (c.lobby) {
            wire::ClientMessage join;
            join.mutable_join_lobby();
            other.send(join);
            EXPECT_TRUE(other.nextOf(wire::ServerMessage::kLobbyJoined));
        } else {
            other.send(heartbeat(9));
            const auto beat = other.nextOf(wire::ServerMessage::kHeartbeat);
            ASSERT_TRUE(beat);
            EXPECT_EQ(beat->heartbeat().sent_us(), 9u);
        }
        EXPECT_FALSE(asker.next(0)) << "answered before Redis answered";

        // Once Redis answers, the waiting connection's messages are answered in the order it sent them.
        redis.answer();
        const auto first = asker.next();
        ASSERT_TRUE(first);
        if (c.create) {
            ASSERT_EQ(first->kind_case(), wire::ServerMessage::kRoomJoined);
            EXPECT_TRUE(first->room_joined().created());
        } else {
            ASSERT_EQ(first->kind_case(), wire::ServerMessage::kError);
            EXPECT_EQ(first->error().code(), wire::ROOM_MISSING);
        }
        const auto beat = asker.next();
        ASSERT_TRUE(beat);
        ASSERT_EQ(beat->kind_case(), wire::ServerMessage::kHeartbeat);
        EXPECT_EQ(beat->heartbeat().sent_us(), 7u);
    }
}

}  // namespace
}  // namespace tvm::rooms::test
