// The room server under hostile load and faults, against the real server process: room lists of
// any size, the cap of places per player, clients that never read, deadlines, connection caps,
// the descriptor limit, a phantom place and what reaches the log.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "platform/rooms/FrameReader.h"
#include "platform/rooms/LogText.h"
#include "platform/rooms/RoomLimits.h"
#include "platform/rooms/WireFrame.h"
#include "tests/rooms/RawClient.h"
#include "tests/rooms/RecordingListener.h"
#include "tests/rooms/ServerProcess.h"

namespace tvm::rooms::test {
namespace {

using std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

// With the default lifetimes of 600000 ms a place and an empty room last ten minutes, so rooms
// made by a connection that has since closed stay listed for the whole test. Tests that want a
// room to close once its player leaves for good pass 0 for both.
wire::ClientMessage create(const std::string& room, std::uint32_t playerTtlMs = 600000, std::uint32_t emptyTtlMs = 600000,
                           std::uint32_t maxPlayers = 2) {
    wire::ClientMessage m;
    auto* j = m.mutable_join_or_create();
    j->set_room(room);
    j->mutable_options()->set_listed(true);
    j->mutable_options()->set_open(true);
    j->mutable_options()->set_max_players(maxPlayers);
    j->mutable_options()->set_player_ttl_ms(playerTtlMs);
    j->mutable_options()->set_empty_room_ttl_ms(emptyTtlMs);
    return m;
}

wire::ClientMessage joinLobby() {
    wire::ClientMessage m;
    m.mutable_join_lobby();
    return m;
}

wire::ClientMessage heartbeat() {
    wire::ClientMessage m;
    m.mutable_heartbeat()->set_sent_us(1);
    return m;
}

/// A scratch log file for a server, removed with the test.
struct LogFile {
    std::string path;
    LogFile() {
        char pattern[] = "/tmp/tvm-rooms-log-XXXXXX";
        const int fd = mkstemp(pattern);
        // mkstemp has created the file and written its real name over the X's, so the path can be
        // taken from the pattern only after the call. The descriptor itself is not needed, as the
        // log is written and read by path.
        if (fd >= 0) close(fd);
        path = pattern;
    }
    ~LogFile() { std::filesystem::remove(path); }
    std::string text() const {
        // Each call reads the whole file again from the start, so a caller can poll it while the
        // log grows. Binary mode passes control bytes through unchanged, which the log line checks
        // depend on.
        std::ifstream f(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }
};

/// Reads one whole room list from a raw lobby client: its pages in order and their sizes.
struct ListRead {
    std::vector<std::string> names;
    std::uint32_t total = 0;
    // Counts the pages taken so far, and so is also the number of the page expected next, since
    // pages are numbered from 0.
    std::size_t pages = 0;
    std::size_t largestFrame = 0;
};
// Collects pages until one says that no more follow. A page 0 throws away what was gathered,
// because the sender may replace a list midway: pages 0, 1, 0, 1, 2 give the list made of the last
// three. The limit is passed to each wait for a page, so a long list may take longer than that in
// all. On false, out may hold part of a list.
bool readList(RawClient& c, ListRead& out, int limitMs = 5000) {
    out = {};
    for (;;) {
        auto m = c.nextOf(wire::ServerMessage::kRoomList, limitMs);
        if (!m) return false;
        const auto& page = m->room_list();
        if (page.page() == 0) out = {};
        // Passes over a page that is out of turn, such as page 3 when reading starts in the middle
        // of a list; reading then picks up at the next page 0. Without this, the tail of one list
        // could be counted into another.
        if (page.page() != out.pages) continue;
        ++out.pages;
        out.largestFrame = std::max(out.largestFrame, c.lastFrameSize());
        out.total = page.total();
        for (const auto& r : page.rooms()) out.names.push_back(r.name());
        if (!page.more()) return true;
    }
}

/// The first whole list a new lobby client gets.
ListRead firstList(int port) {
    RawClient c(port);
    c.hello();
    c.send(joinLobby());
    ListRead list;
    // A failed read marks the test as failed but still returns what was gathered, so callers go on
    // with a list that may be partial.
    EXPECT_TRUE(readList(c, list));
    return list;
}

// Pads with dots to exactly length bytes: roomName("player39-room", 9, 40) is the 14 characters
// "player39-room9" and 26 dots. The resize also cuts, so length must have room for the stem and
// the number, or different numbers could end up with the same name.
std::string roomName(const std::string& stem, int n, std::size_t length) {
    std::string name = stem + std::to_string(n);
    name.resize(length, '.');
    return name;
}

/// Makes rooms from raw connections of at most four each (the cap), kept after each closes.
void makeRooms(int port, const std::string& stem, int rooms, std::size_t nameLength) {
    // The step is at the end of the body, as the last batch may be smaller: ten rooms with a cap
    // of four go as 4, 4 and 2. Each round has its own connection under the same nickname, so the
    // cap of places must not go by nickname. A failed ASSERT here leaves this helper only, and the
    // calling test runs on.
    for (int made = 0; made < rooms;) {
        RawClient c(port);
        c.hello("tovin-vs-murak", stem);
        std::string burst;
        const int batch = std::min<int>(static_cast<int>(RoomLimits::kMaxPlacesPerPlayer), rooms - made);
        for (int k = 0; k < batch; ++k) burst += encodeFrame(create(roomName(stem, made + k, nameLength)));
        // The requests go out in one write and the answers are counted afterwards. Waiting for all
        // of them before the client goes out of scope makes sure that the rooms exist before its
        // connection closes.
        c.sendBytes(burst);
        for (int k = 0; k < batch; ++k) ASSERT_TRUE(c.nextOf(wire::ServerMessage::kRoomJoined).has_value()) << stem << made;
        made += batch;
    }
}

TEST(RoomServerLimits, ARoomListOfAnySizeComesInPagesWithinTheFrameLimit) {
    // Many connections from this address, one after another: a close the server has not yet
    // seen must not count against the next.
    ServerProcess server{{"--threads", "2", "--max-per-address", "1000"}};
    ASSERT_TRUE(server.started());
    // 400 rooms from 40 players, ten each (over three connections, within the cap of places);
    // with names of 40 bytes the list is about eighteen thousand bytes.
    constexpr int kPlayers = 40;
    constexpr int kEach = 10;
    for (int p = 0; p < kPlayers; ++p) makeRooms(server.port(), "player" + std::to_string(p) + "-room", kEach, 40);

    // The game's client stays connected and receives the whole list.
    Player lobby;
    lobby.client.setNickname("Lobby");
    lobby.client.setGameVersion("0.0.1");
    RoomClient::Settings s;
    s.address = server.address();
    lobby.client.connect(s);
    ASSERT_TRUE(pumpUntil({&lobby}, [&] { return lobby.client.isConnected(); }));
    ASSERT_TRUE(lobby.client.joinLobby());
    // The emptiness check has to come first, as back() on an empty vector is undefined. Waiting
    // for exactly 400 entries lets a shorter list go by without failing the test.
    ASSERT_TRUE(pumpUntil({&lobby}, [&] { return !lobby.seen.lists.empty() && lobby.seen.lists.back().size() == 400u; }, 10000))
        << "lists: " << lobby.seen.lists.size() << ", last cause: " << lobby.seen.lastCause;
    EXPECT_FALSE(lobby.seen.saw("disconnected ConnectionLost"));
    std::set<std::string> seen;
    for (const auto& r : lobby.seen.lists.back()) seen.insert(r.name);
    // 400 entries and 400 different names together mean that no room was repeated or lost where
    // one page ends and the next begins.
    EXPECT_EQ(seen.size(), 400u);
    EXPECT_TRUE(seen.contains(roomName("player39-room", 9, 40)));
    EXPECT_EQ(lobby.client.countOfPlayersInRooms(), 0);  // every place is kept, none active

    // On the wire: several pages, each frame within the limit, adding up to the total.
    const ListRead list = firstList(server.port());
    EXPECT_GT(list.pages, 1u);
    EXPECT_LE(list.largestFrame, RoomLimits::kMaxFrame);
    EXPECT_EQ(list.total, 400u);
    EXPECT_EQ(std::set<std::string>(list.names.begin(), list.names.end()), seen);

    // A change comes as a new list, and the game's client takes it whole again.
    Player late;
    late.client.setNickname("Late");
    late.client.setGameVersion("0.0.1");
    late.client.connect(s);
    ASSERT_TRUE(pumpUntil({&late}, [&] { return late.client.isConnected(); }));
    ASSERT_TRUE(late.client.joinOrCreateRoom("OneMore1", RoomOptions{}));
    // Both clients are pumped, since the late one has to get into its room before the lobby can be
    // told of it. The count is 400 kept rooms plus the new one.
    ASSERT_TRUE(pumpUntil({&lobby, &late}, [&] { return lobby.seen.lists.back().size() == 401u; }, 5000));
    EXPECT_EQ(lobby.client.countOfPlayersInRooms(), 1);
}

TEST(RoomServerLimits, TheClientTakesAListWholeAndStartsOverAtEachFirstPage) {
    // A stand-in server on loopback that sends pages as a server that replaced a list midway would.
    asio::io_context io;
    // Port 0 lets the system choose a free port, which is read back below for the client's
    // address. The acceptor listens from its construction on, so the client may connect before
    // accept is called.
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    Player p;
    p.client.setNickname("Pages");
    RoomClient::Settings s;
    s.address = "127.0.0.1:" + std::to_string(acceptor.local_endpoint().port());
    p.client.connect(s);
    asio::ip::tcp::socket peer(io);
    acceptor.accept(peer);
    auto page = [](const std::vector<std::string>& names, std::uint32_t number, bool more) {
        wire::ServerMessage m;
        for (const auto& n : names) m.mutable_room_list()->add_rooms()->set_name(n);
        m.mutable_room_list()->set_page(number);
        m.mutable_room_list()->set_more(more);
        return encodeFrame(m);
    };
    wire::ServerMessage welcome;
    welcome.mutable_welcome()->set_heartbeat_ms(1000);
    welcome.mutable_welcome()->set_dead_after_ms(6000);
    asio::write(peer, asio::buffer(encodeFrame(welcome)));
    ASSERT_TRUE(pumpUntil({&p}, [&] { return p.client.isConnected(); }));
    // Old1 and Old2 open a list that the second page 0 replaces, so they must not be reported.
    // New1 and New2 complete the first list. Stray is a page 2 with no list under way and must be
    // dropped, and Lone is a whole list in one page. That makes two lists from five pages.
    asio::write(peer, asio::buffer(page({"Old1", "Old2"}, 0, true) + page({"New1"}, 0, true) + page({"New2"}, 1, false) +
                                   page({"Stray"}, 2, false) + page({"Lone"}, 0, false)));
    ASSERT_TRUE(pumpUntil({&p}, [&] { return p.seen.lists.size() >= 2; }));
    // The condition is never true, so this pumps for the full 100 ms and gives a wrongly reported
    // third list time to show up before the count is checked.
    pumpUntil({&p}, [] { return false; }, 100);
    ASSERT_EQ(p.seen.lists.size(), 2u);
    auto names = [](const std::vector<RoomInfo>& rooms) {
        std::vector<std::string> out;
        for (const auto& r : rooms) out.push_back(r.name);
        return out;
    };
    EXPECT_EQ(names(p.seen.lists[0]), (std::vector<std::string>{"New1", "New2"}));
    EXPECT_EQ(names(p.seen.lists[1]), std::vector<std::string>{"Lone"});
    EXPECT_TRUE(p.client.isConnected());
}

TEST(RoomServerLimits, APlayerHoldsAtMostFourPlacesAtOnce) {
    ServerProcess server{{"--threads", "2"}};
    ASSERT_TRUE(server.started());
    RawClient other(server.port());
    other.hello("tovin-vs-murak", "other");
    // This room has one of its two places taken, so when the join is refused further down, the
    // reason is the cap and not a full room.
    other.send(create("Theirs1"));
    ASSERT_TRUE(other.nextOf(wire::ServerMessage::kRoomJoined).has_value());

    RawClient c(server.port());
    c.hello();
    // The player goes from room to room without leaving, and the place in each earlier room is
    // kept for its ten minutes. These kept places are what the cap counts, so three rooms here and
    // Mine4 after them use up all four.
    for (int i = 1; i <= 3; ++i) {
        c.send(create("Mine" + std::to_string(i)));
        ASSERT_TRUE(c.nextOf(wire::ServerMessage::kRoomJoined).has_value()) << i;
    }
    // The fourth closes as soon as nobody is in it.
    c.send(create("Mine4", 0, 0));
    ASSERT_TRUE(c.nextOf(wire::ServerMessage::kRoomJoined).has_value());

    struct Case {
        std::string what;
        wire::ClientMessage message;
        wire::Request request;
    };
    wire::ClientMessage join;
    join.mutable_join_room()->set_room("Theirs1");
    // Making a room and joining one are both tried, as the error has to name the kind of request
    // it answers. Neither refusal is fatal, and the same connection is used for the rest of the
    // test.
    for (const Case& k : {Case{"a fifth room", create("Mine5"), wire::CREATE}, Case{"a place in another's room", join, wire::JOIN}}) {
        c.send(k.message);
        auto e = c.nextOf(wire::ServerMessage::kError);
        ASSERT_TRUE(e.has_value()) << k.what;
        EXPECT_EQ(e->error().code(), wire::TOO_MANY_PLACES) << k.what;
        EXPECT_EQ(e->error().request(), k.request) << k.what;
        EXPECT_FALSE(e->error().fatal()) << k.what;
    }
    // Giving a place up for good frees it: once that room has closed, a new one can be made.
    wire::ClientMessage leave;
    // The request names no room, so it applies to the one the player is in. That is still Mine4,
    // because the two refusals did not move the player. With inactive false the place is given up
    // and not kept for a return.
    leave.mutable_leave_room()->set_inactive(false);
    c.send(leave);
    ASSERT_TRUE(c.nextOf(wire::ServerMessage::kRoomLeft).has_value());
    std::this_thread::sleep_for(milliseconds(300));
    c.send(create("Mine5"));
    auto joined = c.nextOf(wire::ServerMessage::kRoomJoined);
    ASSERT_TRUE(joined.has_value());
    EXPECT_EQ(joined->room_joined().room(), "Mine5");
}

TEST(RoomServerLimits, LobbyClientsThatNeverReadCostLittleWhileRoomsChurn) {
    // Five lobby clients that send heartbeats and never read, while another player makes and
    // drops rooms within the rate limit, next to 2000 listed rooms: every change is a list of
    // about 140 KB for each of them. Only the latest list waits for a client, so the server's
    // memory stays flat; queued in full, it grows by about 7 MB a second.
    const char* env = std::getenv("TVM_SLOW_READER_SECONDS");
    // atoi gives 0 for text that is not a number, and max turns that into one second. The growth
    // limit below needs a longer run to mean something: at 7 MB a second, 30 MB of queued lists
    // take over four seconds to build up, while the default of 15 seconds would reach about 105
    // MB.
    const int seconds = env != nullptr ? std::max(1, std::atoi(env)) : 15;
    // Many connections from this address, one after another: a close the server has not yet
    // seen must not count against the next.
    ServerProcess server{{"--threads", "2", "--max-per-address", "1000"}};
    ASSERT_TRUE(server.started());
    makeRooms(server.port(), "slow-reader-room-", 2000, 60);

    std::vector<std::unique_ptr<RawClient>> readers;
    for (int i = 0; i < 5; ++i) {
        auto& r = *readers.emplace_back(std::make_unique<RawClient>(server.port(), "", 4096));
        ASSERT_TRUE(r.connected());
        r.hello("tovin-vs-murak", "never-reads" + std::to_string(i));
        r.send(joinLobby());
    }
    RawClient churn(server.port());
    churn.hello("tovin-vs-murak", "churn");
    wire::ClientMessage leave;
    leave.mutable_leave_room()->set_inactive(false);

    // Measured after the 2000 rooms are made and the readers have sent their requests, so the
    // growth checked below leaves out most of what the rooms themselves cost.
    const long rssBefore = server.residentKb();
    const double cpuBefore = server.cpuSeconds();
    long rssPeak = rssBefore;
    const auto start = SteadyClock::now();
    const auto end = start + std::chrono::seconds(seconds);
    // The first heartbeat is due at once. Adding a second to the due time, and not to the current
    // time, keeps the average at one a second even when a round runs late.
    auto nextBeat = start;
    for (int n = 0; SteadyClock::now() < end; ++n) {
        // Both lifetimes are 0, so each room closes after the leave that follows it in the same
        // write. With the 50 ms sleep there are at most 20 rounds, or 40 messages, a second, which
        // keeps this player within the rate limit.
        churn.sendBytes(encodeFrame(create("Churn" + std::to_string(n), 0, 0)) + encodeFrame(leave));
        // Takes in whatever has arrived without waiting. Otherwise this connection would become a
        // slow reader too, and its own queue would blur the measurement.
        while (churn.next(0).has_value()) {
        }
        if (SteadyClock::now() >= nextBeat) {
            for (auto& r : readers) r->send(heartbeat());
            nextBeat += std::chrono::seconds(1);
        }
        // Sampled in each round, because a peak that has passed by the end of the run would not
        // show in a single last reading.
        rssPeak = std::max(rssPeak, server.residentKb());
        std::this_thread::sleep_for(milliseconds(50));
    }
    const double wall = std::chrono::duration<double>(SteadyClock::now() - start).count();
    const double cpu = server.cpuSeconds() - cpuBefore;
    std::printf("slow readers for %.0f s: resident memory %ld MB before, peak %ld MB; CPU %.0f %% of one core\n", wall,
                rssBefore / 1024, rssPeak / 1024, 100.0 * cpu / wall);
    EXPECT_LT(rssPeak, 100 * 1024) << "the server's resident memory, in KiB";
    EXPECT_LT(rssPeak - rssBefore, 30 * 1024) << "growth of the server's resident memory, in KiB";
    // They were slow, not dropped: each still gets the latest list once it reads.
    for (auto& r : readers) {
        ListRead list;
        ASSERT_TRUE(readList(*r, list, 10000));
    }
    // The last room made closes at the tick after its maker left it.
    std::this_thread::sleep_for(milliseconds(300));
    // A total of exactly 2000 shows that the churned rooms are gone and that the listed ones
    // outlived the run.
    EXPECT_EQ(firstList(server.port()).total, 2000u);
}

TEST(RoomServerLimits, ARoomPlayerThatNeverReadsIsDroppedWithALogLine) {
    // Declared before the server, so it is destroyed after it and the file is still there for as
    // long as the server object lives.
    LogFile log;
    ServerProcess server{{"--threads", "2", "--max-queued-kib", "64", "--log", log.path}};
    ASSERT_TRUE(server.started());
    RawClient host(server.port(), "", 4096);
    host.hello("tovin-vs-murak", "host");
    // Eight places are just enough for the host and the seven senders.
    host.send(create("Crowd1", 600000, 600000, 8));
    ASSERT_TRUE(host.nextOf(wire::ServerMessage::kRoomJoined).has_value());
    std::vector<std::unique_ptr<RawClient>> senders;
    for (int i = 0; i < 7; ++i) {
        auto& s = *senders.emplace_back(std::make_unique<RawClient>(server.port()));
        s.hello("tovin-vs-murak", "sender" + std::to_string(i));
        // The room exists by now, so this request joins it. The limit of two players that the
        // helper fills in has no effect on a room already made for eight.
        s.send(create("Crowd1"));
        ASSERT_TRUE(s.nextOf(wire::ServerMessage::kRoomJoined).has_value()) << i;
    }
    // Seven players each send about 30 KB a second, within the rate limit; the host reads none.
    wire::ClientMessage call;
    call.mutable_call()->set_method("sendChat");
    call.mutable_call()->add_args()->set_s(std::string(180, 'x'));
    std::string burst;
    // Eight calls with 180 characters each are about 1.5 KB, and one burst every 50 ms makes some
    // 30 KB a second from each sender. The host is sent the calls of all seven, over 200 KB a
    // second, so a queue of 64 KiB fills quickly once the socket buffers are full.
    for (int i = 0; i < 8; ++i) burst += encodeFrame(call);
    const auto end = SteadyClock::now() + std::chrono::seconds(20);
    bool dropped = false;
    while (!dropped && SteadyClock::now() < end) {
        for (auto& s : senders) {
            s->sendBytes(burst);
            // The senders receive each other's calls, so they have to keep reading, or they would
            // run into the same queue limit as the host.
            while (s->next(0).has_value()) {
            }
        }
        dropped = log.text().find("dropped: it leaves") != std::string::npos;
        std::this_thread::sleep_for(milliseconds(50));
    }
    EXPECT_TRUE(dropped) << log.text();
    EXPECT_TRUE(host.closedByServer(5000));
    // The others play on.
    senders[0]->sendBytes(encodeFrame(call));
    auto relayed = senders[1]->nextOf(wire::ServerMessage::kCall);
    EXPECT_TRUE(relayed.has_value());
}

TEST(RoomServerLimits, ASilentConnectionASlowHelloAndAnUnfinishedFrameAreClosedAtTheirDeadlines) {
    // Both deadlines are one second, and each case is watched for four, which leaves ample time
    // for the refusal to arrive.
    ServerProcess server{{"--hello-timeout-ms", "1000", "--frame-timeout-ms", "1000"}};
    ASSERT_TRUE(server.started());
    const std::string hello = [] {
        wire::ClientMessage m;
        m.mutable_hello()->set_app_id("tovin-vs-murak");
        m.mutable_hello()->set_nickname("slow");
        return encodeFrame(m);
    }();
    struct Case {
        std::string what;
        std::function<void(RawClient&)> before;
        std::function<void(RawClient&, int)> step;  // every 100 ms
    };
    const std::vector<Case> cases{
        {"a connection that never sends a byte", [](RawClient&) {}, [](RawClient&, int) {}},
        {"a hello sent a byte at a time", [](RawClient&) {},
         [&](RawClient& c, int i) {
             // The app id and nickname alone are 18 bytes, so at one byte per 100 ms the hello
             // needs more than 1.8 seconds. Bytes keep coming the whole time, which shows that the
             // deadline runs from a fixed start and is not put off by each byte.
             if (static_cast<std::size_t>(i) < hello.size()) c.sendBytes(hello.substr(static_cast<std::size_t>(i), 1));
         }},
        {"a frame that stops after its length", [](RawClient& c) {
             c.hello();
             // The header announces 0x20, or 32, bytes of body. The length 4 is given to the
             // string explicitly, because the literal begins with a zero byte and would otherwise
             // make an empty string.
             c.sendBytes(std::string("\x00\x00\x00\x20", 4));
         },
         [](RawClient& c, int i) {
             // One byte every fifth step is at most about eight in four seconds, far short of the
             // 32 announced, so the frame stays unfinished.
             if (i % 5 == 0) c.sendBytes(std::string(1, 'z'));  // a byte now and then keeps it from looking dead
         }},
    };
    for (const Case& k : cases) {
        RawClient c(server.port());
        ASSERT_TRUE(c.connected()) << k.what;
        k.before(c);
        const auto start = SteadyClock::now();
        std::optional<wire::ServerMessage> refusal;
        for (int i = 0; !refusal && SteadyClock::now() - start < std::chrono::seconds(4); ++i) {
            k.step(c, i);
            auto m = c.next(100);
            // Other messages are passed over: the case that sends a whole hello may be welcomed
            // before its frame times out.
            if (m && m->has_error()) refusal = m;
        }
        ASSERT_TRUE(refusal.has_value()) << k.what << ": still open after 4 s";
        EXPECT_EQ(refusal->error().code(), wire::TIMED_OUT) << k.what;
        EXPECT_TRUE(refusal->error().fatal()) << k.what;
        EXPECT_TRUE(c.closedByServer(2000)) << k.what;
    }
}

TEST(RoomServerLimits, ConnectionsAreCappedPerAddressAndPerServer) {
    ServerProcess server{{"--max-connections", "5", "--max-per-address", "3"}};
    ASSERT_TRUE(server.started());
    auto welcomed = [](RawClient& c) {
        c.hello();
        return c.nextOf(wire::ServerMessage::kWelcome, 3000).has_value();
    };
    // Sends no hello: the refusal has to come by itself as soon as the server takes the
    // connection.
    auto refused = [](RawClient& c) {
        auto e = c.nextOf(wire::ServerMessage::kError, 3000);
        return e.has_value() && e->error().code() == wire::SERVER_FULL && e->error().fatal() && c.closedByServer();
    };
    std::vector<std::unique_ptr<RawClient>> one, two;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(welcomed(*one.emplace_back(std::make_unique<RawClient>(server.port(), "127.0.0.1")))) << i;
    }
    RawClient fourthFromOne(server.port(), "127.0.0.1");
    EXPECT_TRUE(refused(fourthFromOne)) << "a fourth connection from one address";
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(welcomed(*two.emplace_back(std::make_unique<RawClient>(server.port(), "127.0.0.2")))) << i;
    }
    // This address has no other connection, so with three and two already open it can only be the
    // server's own cap that refuses.
    RawClient sixth(server.port(), "127.0.0.3");
    EXPECT_TRUE(refused(sixth)) << "a sixth connection to the server";
    // A place that frees up is taken again.
    one.pop_back();
    bool again = false;
    // The server may not have noticed the close yet, so a refused attempt is repeated after 100 ms
    // with a new connection.
    for (int attempt = 0; attempt < 30 && !again; ++attempt) {
        RawClient c(server.port(), "127.0.0.1");
        again = welcomed(c);
        if (!again) std::this_thread::sleep_for(milliseconds(100));
    }
    EXPECT_TRUE(again);
}

TEST(RoomServerLimits, AtTheDescriptorLimitTheServerWaitsQuietlyAndServesAgainAfter) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' own checks need file descriptors, which this test takes away from the server; "
                    "it runs in the plain build";
#endif
    // The connection caps are far above the 80 clients, and the deadlines of 60 seconds are longer
    // than the test should take, although the clients stay silent. That leaves the limit of 48
    // descriptors, set by starting the server through prlimit, as what stops it from accepting.
    ServerProcess server{{"--max-connections", "1000", "--max-per-address", "1000", "--hello-timeout-ms", "60000",
                          "--dead-after-ms", "60000", "--threads", "1"},
                         {"/usr/bin/prlimit", "--nofile=48:48"}};
    ASSERT_TRUE(server.started());
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 80; ++i) {
        auto& c = *clients.emplace_back(std::make_unique<RawClient>(server.port()));
        ASSERT_TRUE(c.connected()) << i;  // the kernel's backlog takes what the server cannot
    }
    // Lets the server accept what it can first, so that the two seconds measured next show it
    // waiting at the limit and not the work of getting there.
    std::this_thread::sleep_for(milliseconds(500));
    const double before = server.cpuSeconds();
    std::this_thread::sleep_for(milliseconds(2000));
    const double used = server.cpuSeconds() - before;
    std::printf("at the descriptor limit: %.0f %% of one core\n", 100.0 * used / 2.0);
    // A thread that retried the failing accept without a pause would use close to two CPU seconds
    // here; 0.4 allows a fifth of one core.
    EXPECT_LT(used, 0.4) << "CPU seconds in 2 s at the descriptor limit";
    clients.clear();
    bool served = false;
    for (int attempt = 0; attempt < 20 && !served; ++attempt) {
        RawClient c(server.port());
        c.hello();
        served = c.nextOf(wire::ServerMessage::kWelcome, 1000).has_value();
    }
    EXPECT_TRUE(served);
}

TEST(RoomServerLimits, TakingBackAnotherPlaceOfOnesOwnRoomLeavesNoPhantomBehind) {
    ServerProcess server{{"--threads", "2"}};
    ASSERT_TRUE(server.started());
    RawClient watcher(server.port());
    watcher.hello("tovin-vs-murak", "watcher");
    watcher.send(joinLobby());
    std::string token;
    {
        RawClient c(server.port());
        c.hello("tovin-vs-murak", "twin");
        // The place lasts 500 ms once its player is inactive, so the steps up to the rejoin must
        // fit within that time. The empty room lasts one second.
        c.send(create("Twin1", 500, 1000));
        auto first = c.nextOf(wire::ServerMessage::kRoomJoined);
        ASSERT_TRUE(first.has_value());
        token = first->room_joined().token();
        wire::ClientMessage leave;
        leave.mutable_leave_room()->set_inactive(true);
        c.send(leave);
        ASSERT_TRUE(c.nextOf(wire::ServerMessage::kRoomLeft).has_value());
        wire::ClientMessage join;
        join.mutable_join_room()->set_room("Twin1");
        c.send(join);
        auto second = c.nextOf(wire::ServerMessage::kRoomJoined);
        ASSERT_TRUE(second.has_value());
        // Number 2 shows that the first place is still held: the same connection and nickname got
        // a new place beside it, not the old one back.
        ASSERT_EQ(second->room_joined().actor(), 2u);
        // Back to the first place: the second is left, as a player who steps out.
        wire::ClientMessage rejoin;
        rejoin.mutable_rejoin()->set_room("Twin1");
        rejoin.mutable_rejoin()->set_token(token);
        c.send(rejoin);
        auto back = c.nextOf(wire::ServerMessage::kRoomJoined);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->room_joined().actor(), 1u);
        // A second place left active after the rejoin would make this 2. Nobody would be there to
        // leave it, so it would keep the room from emptying and closing.
        int active = 0;
        for (const auto& p : back->room_joined().players()) active += p.active() ? 1 : 0;
        EXPECT_EQ(active, 1);
    }
    // The connection is gone: both places expire, and the empty room closes a second later.
    bool listed = false;
    // The room has to be seen in a list first. Otherwise a list sent before the room was made
    // would satisfy the search for its absence below.
    for (int i = 0; i < 20 && !listed; ++i) {
        ListRead list;
        if (readList(watcher, list, 500)) listed = std::find(list.names.begin(), list.names.end(), "Twin1") != list.names.end();
    }
    ASSERT_TRUE(listed);
    bool gone = false;
    const auto end = SteadyClock::now() + std::chrono::seconds(6);
    while (!gone && SteadyClock::now() < end) {
        ListRead list;
        // With no list inside 500 ms nothing is concluded and the loop asks again; only a whole
        // list without the name counts as gone.
        if (readList(watcher, list, 500)) gone = std::find(list.names.begin(), list.names.end(), "Twin1") == list.names.end();
    }
    EXPECT_TRUE(gone) << "the room is still listed";
}

TEST(RoomServerLimits, NamesRoomsAndTextFromClientsCannotForgeLogLines) {
    LogFile log;
    ServerProcess server{{"--log", log.path}};
    ASSERT_TRUE(server.started());
    RawClient c(server.port());
    c.hello("tovin-vs-murak", "Eve\r\n[info] room closed: \x1b[2J");
    // The length 12 is given because the name holds a zero byte, where the string would otherwise
    // end. The lifetimes of 0 make the room close after the leave, so the name is logged a second
    // time, in the closing line.
    c.send(create(std::string("Bad\nName\0\x07\xc2\x9b", 12), 0, 0));
    ASSERT_TRUE(c.nextOf(wire::ServerMessage::kRoomJoined).has_value());
    wire::ClientMessage leave;
    leave.mutable_leave_room()->set_inactive(false);
    c.send(leave);
    ASSERT_TRUE(c.nextOf(wire::ServerMessage::kRoomLeft).has_value());
    std::string text;
    for (int i = 0; i < 50 && text.find("room closed: \"Bad") == std::string::npos; ++i) {
        std::this_thread::sleep_for(milliseconds(50));
        text = log.text();
    }
    EXPECT_NE(text.find("room created: \"Bad\\x0aName\\x00\\x07\\xc2\\x9b\" by \"Eve\\x0d\\x0a[info] room closed: \\x1b[2J\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("room closed: \"Bad\\x0aName\\x00\\x07\\xc2\\x9b\""), std::string::npos) << text;
    // Every line is one the server wrote: none starts with a forged prefix, none holds a control.
    std::size_t lineStart = 0;
    // Goes through the log byte by byte, with lineStart at the first byte of the current line. A
    // raw line break from a client would start a line of its own, and a raw carriage return or
    // escape byte fails the range check. Bytes from 0x80 up pass here; the exact texts expected
    // above cover the escaped \xc2\x9b.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            EXPECT_EQ(text[lineStart], '[') << text.substr(lineStart, i - lineStart);
            lineStart = i + 1;
        } else {
            EXPECT_TRUE(byte >= 0x20 && byte != 0x7f) << "byte " << int(byte) << " in " << text.substr(lineStart, i - lineStart);
        }
    }
    EXPECT_EQ(text.find("\n[info] room closed: \x1b"), std::string::npos);
}

TEST(RoomServerLimits, LogTextEscapesWhatCouldEndForgeOrDriveALine) {
    // Some inputs are split into two literals because a hex escape takes in every hex digit after
    // it: in one piece, \x9b would swallow the 2 that follows, and \xae the e. Quotes and
    // backslashes are escaped too, so text that merely spells \x0a cannot be mistaken for an
    // escaped line break.
    const struct {
        std::string in, out;
    } cases[] = {
        {"Tovin12", "\"Tovin12\""},
        {"say \"hi\" \\ bye", "\"say \\\"hi\\\" \\\\ bye\""},
        {"a\nb\rc\td", "\"a\\x0ab\\x0dc\\x09d\""},
        {std::string("nul\0end", 7), "\"nul\\x00end\""},
        {"\x1b[31mred\x7f", "\"\\x1b[31mred\\x7f\""},
        {"h\xc3\xa9llo \xe6\x97\xa5\xf0\x9f\x8e\xaf", "\"h\xc3\xa9llo \xe6\x97\xa5\xf0\x9f\x8e\xaf\""},  // é, 日, 🎯 stay
        {"\xc2\x9b" "2J", "\"\\xc2\\x9b2J\""},                                                        // the C1 CSI
        {"\xe2\x80\xae" "evil", "\"\\xe2\\x80\\xaeevil\""},                                            // right-to-left override
        {"\xe2\x80\xa8", "\"\\xe2\\x80\\xa8\""},                                                       // line separator
        {"\xff\xfe", "\"\\xff\\xfe\""},
        {"\xc0\xaf", "\"\\xc0\\xaf\""},  // overlong
        {"cut \xe6\x97", "\"cut \\xe6\\x97\""},
        {"\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},  // a surrogate
    };
    for (const auto& k : cases) EXPECT_EQ(LogText::quoted(k.in), k.out) << k.in;
}

}  // namespace
}  // namespace tvm::rooms::test

namespace tvm::rooms::test {
namespace {

// The frame of a call as a client could write it: the call's own bytes, and after them a field no
// version of the game knows, padding the frame's body to bodySize bytes.
std::string paddedCallFrame(const std::string& method, std::size_t bodySize) {
    wire::Call call;
    call.set_method(method);
    call.add_args()->set_i(42);
    call.set_sender(99);  // not the client's to say
    std::string inner = call.SerializeAsString();
    const auto varintSize = [](std::size_t v) {
        // A varint holds seven bits in each byte, so 127 takes one byte and 128 takes two.
        std::size_t n = 1;
        for (; v >= 0x80; v >>= 7) ++n;
        return n;
    };
    const auto varint = [](std::string& out, std::size_t v) {
        // The low seven bits go first, with the top bit set while more follow: 300 becomes 0xAC
        // 0x02.
        for (; v >= 0x80; v >>= 7) out += static_cast<char>(0x80 | (v & 0x7f));
        out += static_cast<char>(v);
    };
    // body = tag + length of the call + the call; the call = its fields + tag 15 + length + padding.
    std::size_t pad = 0;
    // Searched for and not computed, because both lengths are varints whose own size depends on
    // the padding. For a body of 40 bytes each length takes one byte, so the padding is 36 less
    // the size of the call's fields. If no padding fits exactly, it stays 0 and the body is not
    // bodySize long.
    for (std::size_t guess = 0; guess < bodySize; ++guess) {
        const std::size_t callSize = inner.size() + 1 + varintSize(guess) + guess;
        if (1 + varintSize(callSize) + callSize == bodySize) {
            pad = guess;
            break;
        }
    }
    // A protobuf tag is the field number shifted left by three, plus the wire type; 2 is the type
    // with a length in front. The outer tag below is built in the same way, with field 9 for the
    // call.
    inner += static_cast<char>((15 << 3) | 2);
    varint(inner, pad);
    inner += std::string(pad, 'p');
    std::string body(1, static_cast<char>((9 << 3) | 2));
    varint(body, inner.size());
    body += inner;
    std::string frame(4, '\0');
    // The header takes the four bytes set aside in front and counts the body only, not itself.
    writeFrameHeader(reinterpret_cast<std::uint8_t*>(frame.data()), static_cast<std::uint32_t>(body.size()));
    return frame + body;
}

TEST(RoomServerLimits, ARelayedCallKeepsToTheReceiversFrameLimitAndNamesItsTrueSender) {
    ServerProcess server;
    ASSERT_TRUE(server.started());
    RawClient host(server.port()), guest(server.port());
    host.hello("tovin-vs-murak", "host");
    guest.hello("tovin-vs-murak", "guest");
    host.send(create("Pair1"));
    const auto joined = host.nextOf(wire::ServerMessage::kRoomJoined);
    ASSERT_TRUE(joined);
    guest.send(create("Pair1"));
    ASSERT_TRUE(guest.nextOf(wire::ServerMessage::kRoomJoined));

    struct Case {
        const char* what;
        std::size_t bodySize;
        bool relayed;
    };
    const Case cases[] = {
        {"a small call", 40, true},
        {"a call that stays within the limit once the server adds its sender", RoomLimits::kMaxFrame - 16, true},
        {"a call that would pass the limit once the server adds its sender", RoomLimits::kMaxFrame, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An ordinary call follows each padded one. When the padded call is refused, the first
        // call the guest gets must be this one, which shows both that nothing of the refused call
        // was passed on and that the host's connection still works.
        host.sendBytes(paddedCallFrame("padded", c.bodySize));
        wire::ClientMessage after;
        after.mutable_call()->set_method("after");
        host.send(after);
        auto first = guest.nextOf(wire::ServerMessage::kCall);
        ASSERT_TRUE(first);
        if (c.relayed) {
            EXPECT_LE(guest.lastFrameSize(), RoomLimits::kMaxFrame);
            EXPECT_EQ(first->call().method(), "padded");
            ASSERT_EQ(first->call().args_size(), 1);
            EXPECT_EQ(first->call().args(0).i(), 42);
            // The frame claimed sender 99, so a match with the number the host was given on
            // joining shows that the server put in its own value.
            EXPECT_EQ(first->call().sender(), joined->room_joined().actor());
            first = guest.nextOf(wire::ServerMessage::kCall);
            ASSERT_TRUE(first);
        } else {
            const auto refused = host.nextOf(wire::ServerMessage::kError);
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->error().code(), wire::TOO_LONG);
            EXPECT_FALSE(refused->error().fatal());
        }
        EXPECT_EQ(first->call().method(), "after");
        EXPECT_EQ(first->call().sender(), joined->room_joined().actor());
    }
}

}  // namespace
}  // namespace tvm::rooms::test
