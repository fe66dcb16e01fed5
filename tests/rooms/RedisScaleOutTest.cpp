// Several room-server nodes sharing one room registry on a real Redis server on loopback.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <asio.hpp>
#include <filesystem>
#include <memory>

#include "tests/rooms/RecordingListener.h"
#include "tests/rooms/ServerProcess.h"

namespace tvm::rooms::test {
namespace {

int freePort() {
    asio::io_context io;
    asio::ip::tcp::acceptor a(io, {asio::ip::make_address("127.0.0.1"), 0});
    return a.local_endpoint().port();
}

/// A private redis-server on a loopback port, stopped with the test; it can be stopped and
/// started again, empty, on the same port.
class RedisProcess {
public:
    RedisProcess() : port_(freePort()) { start(); }
    ~RedisProcess() { stop(); }
    void start() {
        const std::string program = "/usr/bin/redis-server";
        ready_ = false;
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
    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            if (waitExit(pid_, 5000) == -1) {
                ::kill(pid_, SIGKILL);
                waitExit(pid_, 5000);
            }
        }
        pid_ = -1;
        ready_ = false;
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

std::vector<std::string> nodeArgs(int port, const RedisProcess& redis, const std::string& node) {
    return {"--listen", "127.0.0.1:" + std::to_string(port), "--redis", redis.address(), "--node", node};
}

TEST(RedisScaleOut, AfterRedisRestartsEmptyBothNodesListEachOthersRoomsAgain) {
    RedisProcess redis;
    ASSERT_TRUE(redis.ready()) << "redis-server did not start (it is installed by scripts/setup.sh)";
    const int portA = freePort();
    const int portB = freePort();
    ServerProcess nodeA(nodeArgs(portA, redis, "a"));
    ServerProcess nodeB(nodeArgs(portB, redis, "b"));
    ASSERT_TRUE(nodeA.started() && nodeB.started());
    Player onA, onB, watchA, watchB;
    connect(onA, "OnA", nodeA.address());
    connect(onB, "OnB", nodeB.address());
    connect(watchA, "WatchA", nodeA.address());
    connect(watchB, "WatchB", nodeB.address());
    ASSERT_TRUE(onA.client.joinOrCreateRoom("RoomA1", RoomOptions{}));
    ASSERT_TRUE(onB.client.joinOrCreateRoom("RoomB1", RoomOptions{}));
    ASSERT_TRUE(watchA.client.joinLobby() && watchB.client.joinLobby());
    const std::vector<std::string> both{"RoomA1:1", "RoomB1:1"};
    std::vector<Player*> all{&onA, &onB, &watchA, &watchB};
    ASSERT_TRUE(pumpUntil(all, [&] { return listed(watchA) == both && listed(watchB) == both; }, 6000));

    // Redis goes away: what a node last heard of the other's rooms lapses as a dead node's would.
    redis.stop();
    const std::vector<std::string> onlyA{"RoomA1:1"}, onlyB{"RoomB1:1"};
    ASSERT_TRUE(pumpUntil(all, [&] { return listed(watchA) == onlyA && listed(watchB) == onlyB; }, 8000));
    // It comes back with nothing in it: each node registers again and lists the other's room.
    redis.start();
    ASSERT_TRUE(redis.ready());
    ASSERT_TRUE(pumpUntil(all, [&] { return listed(watchA) == both && listed(watchB) == both; }, 15000))
        << "node a lists " << listed(watchA).size() << ", node b lists " << listed(watchB).size();
    // And a join across nodes is redirected again.
    Player joiner;
    connect(joiner, "Joiner", nodeB.address());
    ASSERT_TRUE(joiner.client.joinRoom("RoomA1"));
    ASSERT_TRUE(pumpUntil({&joiner, &onA}, [&] { return joiner.client.inRoom() && onA.seen.saw("entered Joiner"); }, 6000))
        << ::testing::PrintToString(joiner.seen.events) << " " << ::testing::PrintToString(joiner.seen.errorCodes);
}

TEST(RedisScaleOut, ANodeKilledAndStartedAgainUnderItsOldNameListsEachRoomOnce) {
    RedisProcess redis;
    ASSERT_TRUE(redis.ready()) << "redis-server did not start (it is installed by scripts/setup.sh)";
    const int portA = freePort();
    const int portB = freePort();
    auto nodeA = std::make_unique<ServerProcess>(nodeArgs(portA, redis, "a"));
    ServerProcess nodeB(nodeArgs(portB, redis, "b"));
    ASSERT_TRUE(nodeA->started() && nodeB.started());
    Player watcher;
    connect(watcher, "Watcher", nodeB.address());
    ASSERT_TRUE(watcher.client.joinLobby());
    {
        Player first;
        connect(first, "First", nodeA->address());
        ASSERT_TRUE(first.client.joinOrCreateRoom("Twice1", RoomOptions{}));
        ASSERT_TRUE(pumpUntil({&first, &watcher}, [&] { return listed(watcher) == std::vector<std::string>{"Twice1:1"}; }, 6000));
        nodeA->kill();
        ASSERT_TRUE(pumpUntil({&watcher}, [&] { return listed(watcher).empty(); }, 8000)) << "node a's room stays listed";
    }
    // Node a is dead; on node b someone makes a room of the same name, which node b takes over.
    Player second;
    connect(second, "Second", nodeB.address());
    ASSERT_TRUE(second.client.joinOrCreateRoom("Twice1", RoomOptions{}));
    ASSERT_TRUE(pumpUntil({&second, &watcher}, [&] { return second.client.inRoom(); }, 6000));
    EXPECT_TRUE(second.seen.saw("created"));

    // Node a comes back under its old name; a player there asks for the same room, and is sent
    // to node b's, the only one of that name.
    nodeA = std::make_unique<ServerProcess>(nodeArgs(portA, redis, "a"));
    ASSERT_TRUE(nodeA->started());
    Player third;
    connect(third, "Third", nodeA->address());
    ASSERT_TRUE(third.client.joinOrCreateRoom("Twice1", RoomOptions{}));
    ASSERT_TRUE(pumpUntil({&third, &second, &watcher}, [&] { return third.client.inRoom() && second.seen.saw("entered Third"); }, 8000));
    EXPECT_FALSE(third.seen.saw("created"));
    Player watcherA;
    connect(watcherA, "WatcherA", nodeA->address());
    ASSERT_TRUE(watcherA.client.joinLobby());
    // Both lobbies list it once, for the next three seconds (more than one refresh of each node).
    const std::vector<std::string> once{"Twice1:2"};
    ASSERT_TRUE(pumpUntil({&watcher, &watcherA, &second, &third}, [&] { return listed(watcher) == once && listed(watcherA) == once; }, 6000));
    pumpUntil({&watcher, &watcherA, &second, &third}, [&] {
        EXPECT_EQ(listed(watcher), once);
        EXPECT_EQ(listed(watcherA), once);
        return false;
    }, 3000);
}

}  // namespace
}  // namespace tvm::rooms::test
