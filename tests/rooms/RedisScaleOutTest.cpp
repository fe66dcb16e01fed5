// Several room-server nodes sharing one room registry on a real Redis server on loopback.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <asio.hpp>
#include <filesystem>

#include "tests/rooms/RecordingListener.h"
#include "tests/rooms/ServerProcess.h"

namespace tvm::rooms::test {
namespace {

int freePort() {
    asio::io_context io;
    asio::ip::tcp::acceptor a(io, {asio::ip::make_address("127.0.0.1"), 0});
    return a.local_endpoint().port();
}

/// A private redis-server on a loopback port, stopped with the test.
class RedisProcess {
public:
    RedisProcess() : port_(freePort()) {
        const std::string program = "/usr/bin/redis-server";
        if (!std::filesystem::exists(program)) return;
        pid_ = spawnProgram(program, {"--port", std::to_string(port_), "--bind", "127.0.0.1", "--save", "",
                                      "--appendonly", "no", "--protected-mode", "yes"});
        for (int i = 0; i < 200 && pid_ > 0; ++i) {
            asio::io_context io;
            asio::ip::tcp::socket s(io);
            asio::error_code ec;
            s.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port_)}, ec);
            if (!ec) {
                ready_ = true;
                return;
            }
            usleep(20000);
        }
    }
    ~RedisProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            if (waitExit(pid_, 5000) == -1) {
                ::kill(pid_, SIGKILL);
                waitExit(pid_, 5000);
            }
        }
    }
    bool ready() const { return ready_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    int port_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

std::vector<std::string> listed(const Player& p) {
    std::vector<std::string> out;
    if (p.seen.lists.empty()) return out;
    for (const auto& r : p.seen.lists.back()) out.push_back(r.name + ":" + std::to_string(r.playerCount));
    std::sort(out.begin(), out.end());
    return out;
}

void connect(Player& p, const std::string& nickname, const std::string& address) {
    p.client.setNickname(nickname);
    p.client.setGameVersion("0.0.1");
    RoomClient::Settings s;
    s.address = address;
    p.client.connect(s);
    ASSERT_TRUE(pumpUntil({&p}, [&] { return p.client.isConnected(); })) << nickname;
}

TEST(RedisScaleOut, RoomsAreListedAndJoinedAcrossNodesAndADeadNodesRoomsLeave) {
    RedisProcess redis;
    ASSERT_TRUE(redis.ready()) << "redis-server did not start (it is installed by scripts/setup.sh)";
    const int portA = freePort();
    const int portB = freePort();
    ServerProcess nodeA({"--listen", "127.0.0.1:" + std::to_string(portA), "--redis", redis.address(), "--node", "a"});
    ServerProcess nodeB({"--listen", "127.0.0.1:" + std::to_string(portB), "--redis", redis.address(), "--node", "b"});
    ASSERT_TRUE(nodeA.started() && nodeB.started());

    Player creator, watcher, joiner, rival;
    connect(creator, "Creator", nodeA.address());
    connect(watcher, "Watcher", nodeB.address());
    ASSERT_TRUE(creator.client.joinOrCreateRoom("Far1", RoomOptions{}));
    ASSERT_TRUE(pumpUntil({&creator}, [&] { return creator.client.inRoom(); }));

    // A lobby on node b lists the room held on node a.
    ASSERT_TRUE(watcher.client.joinLobby());
    ASSERT_TRUE(pumpUntil({&watcher}, [&] { return listed(watcher) == std::vector<std::string>{"Far1:1"}; }, 6000));

    // Joining it from node b is redirected to node a.
    connect(joiner, "Joiner", nodeB.address());
    ASSERT_TRUE(joiner.client.joinRoom("Far1"));
    ASSERT_TRUE(pumpUntil({&joiner, &creator}, [&] { return joiner.client.inRoom() && creator.seen.saw("entered Joiner"); }, 6000));
    EXPECT_EQ(joiner.client.playerList().size(), 2u);

    // The name is unique across nodes: creating it on node b ends in node a's room (here full).
    connect(rival, "Rival", nodeB.address());
    ASSERT_TRUE(rival.client.joinOrCreateRoom("Far1", RoomOptions{}));
    ASSERT_TRUE(pumpUntil({&rival}, [&] { return rival.seen.saw("joinFailed"); }, 6000));
    EXPECT_EQ(rival.seen.errorCodes.back(), 10);
    EXPECT_FALSE(rival.seen.saw("created"));

    // A node that dies loses its rooms from the registry within seconds.
    nodeA.kill();
    ASSERT_TRUE(pumpUntil({&watcher, &creator, &joiner}, [&] { return !watcher.seen.lists.empty() && watcher.seen.lists.back().empty(); }, 8000));
}

}  // namespace
}  // namespace tvm::rooms::test
