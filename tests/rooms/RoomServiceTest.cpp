// The room service end to end: the game's client against a real server process on loopback.

#include <gtest/gtest.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/Configuration.h"
#include "platform/rooms/LocalServerLauncher.h"
#include "platform/rooms/RoomLimits.h"
#include "platform/rooms/WireFrame.h"
#include "tests/rooms/RawClient.h"
#include "tests/rooms/RecordingListener.h"
#include "tests/rooms/ServerProcess.h"
#include "tests/rooms/TestCertificate.h"

namespace tvm::rooms::test {
namespace {

// Both times default to 300000 ms, five minutes, far longer than the waits in these tests, so
// nothing expires unless a test passes something shorter. The two arguments are plain ints side by
// side: the player's time comes first, the empty room's second, so duelRoom(0, 300) holds no place
// for a leaver and keeps the empty room 300 ms.
RoomOptions duelRoom(int playerTtlMs = 300000, int emptyTtlMs = 300000) {
    RoomOptions o;
    o.maxPlayers = 2;
    o.playerTtlMs = playerTtlMs;
    o.emptyRoomTtlMs = emptyTtlMs;
    return o;
}

// GoogleTest builds a new fixture for each test, so each TEST_F here talks to a server process of
// its own and room names can be reused between tests. Tests that need other server options use
// plain TEST and start their own ServerProcess.
class RoomServiceTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to wait for
    // a server that never came up.
    void SetUp() override { ASSERT_TRUE(server.started()) << "the room server did not start"; }

    /// Connects a player under this nickname and waits for the welcome.
    void connect(Player& p, const std::string& nickname, const std::string& version = "0.0.1") {
        p.client.setNickname(nickname);
        p.client.setGameVersion(version);
        RoomClient::Settings s;
        s.address = server.address();
        p.client.connect(s);
        // An ASSERT in a helper leaves the helper, not the test that called it. After a failure
        // here the test body runs on with an unconnected player, so the first failure reported is
        // the one to read.
        ASSERT_TRUE(pumpUntil({&p}, [&] { return p.client.isConnected(); })) << nickname << " did not connect";
    }

    void createRoom(Player& p, const std::string& name, const RoomOptions& options = duelRoom()) {
        ASSERT_TRUE(p.client.joinOrCreateRoom(name, options));
        // joinOrCreateRoom only starts the request; the answer takes effect while the client is
        // pumped. Only p is pumped here, so a test that needs another player to have noticed the
        // entry must wait for that separately.
        ASSERT_TRUE(pumpUntil({&p}, [&] { return p.client.inRoom(); })) << "no room " << name;
    }

    void joinRoom(Player& p, const std::string& name) {
        ASSERT_TRUE(p.client.joinRoom(name));
        ASSERT_TRUE(pumpUntil({&p}, [&] { return p.client.inRoom(); })) << "could not join " << name;
    }

    // A peer silent for 1500 ms counts as dead, with heartbeats every 100 ms. The dead-peer test's
    // 5000 ms wait depends on this, and a test that leaves its clients unpumped should stay well
    // below 1500 ms.
    ServerProcess server{{"--heartbeat-ms", "100", "--dead-after-ms", "1500", "--threads", "2"}};
};

// Turns a room list into sorted "name:count" strings, so a comparison does not depend on the order
// the rooms were sent in. Own17 with one player and Full1 with two give {"Full1:2", "Own17:1"}.
std::vector<std::string> names(const std::vector<RoomInfo>& rooms) {
    std::vector<std::string> out;
    for (const auto& r : rooms) out.push_back(r.name + ":" + std::to_string(r.playerCount));
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(RoomServiceTest, LobbyListsEveryListedRoomWithItsPlacesAsTheClientReceivesThem) {
    Player watcher, own, fullA, fullB, gone;
    connect(watcher, "Watcher");
    connect(own, "Own");
    connect(fullA, "FullA");
    connect(fullB, "FullB");
    connect(gone, "Gone");
    createRoom(own, "Own17");
    createRoom(fullA, "Full1");
    joinRoom(fullB, "Full1");
    // A room whose only player left for good: no places held, kept for its empty-room time.
    createRoom(gone, "Empty5", duelRoom(0, 60000));
    // Leaving with true asks to keep the place for a return, but this room's player time is 0, so
    // no place is held and the list must show 0 players.
    ASSERT_TRUE(gone.client.leaveRoom(true));
    ASSERT_TRUE(pumpUntil({&gone}, [&] { return !gone.client.inRoom(); }));
    RoomOptions hidden = duelRoom();
    hidden.isVisible = false;
    Player secret;
    connect(secret, "Secret");
    createRoom(secret, "Hidden1", hidden);

    ASSERT_TRUE(watcher.client.joinLobby());
    const std::vector<std::string> expected{"Empty5:0", "Full1:2", "Own17:1"};
    // The latest list must equal the whole expectation, so a listed Hidden1 would keep this from
    // ever holding. The emptiness test comes first because back() on an empty vector is undefined.
    ASSERT_TRUE(pumpUntil({&watcher}, [&] { return !watcher.seen.lists.empty() && names(watcher.seen.lists.back()) == expected; }))
        << "lists seen: " << watcher.seen.lists.size();
    EXPECT_TRUE(watcher.seen.saw("lobby"));
    // The total counts the hidden room as well: one in Own17, two in Full1, none in Empty5 and one
    // in Hidden1 make 4. The watcher is in the lobby, not in a room, and does not count.
    EXPECT_EQ(watcher.client.countOfPlayersInRooms(), 4);

    // A change is pushed to the lobby: a second room list replaces the first.
    const auto before = watcher.seen.lists.size();
    Player late;
    connect(late, "Late");
    joinRoom(late, "Own17");
    ASSERT_TRUE(pumpUntil({&watcher}, [&] {
        return watcher.seen.lists.size() > before &&
               names(watcher.seen.lists.back()) == std::vector<std::string>{"Empty5:0", "Full1:2", "Own17:2"};
    }));
}

TEST_F(RoomServiceTest, LobbyAndRoomsAreSeparatePerGameVersion) {
    Player oldGame, newGame;
    connect(oldGame, "Old", "0.0.1");
    connect(newGame, "New", "0.0.2");
    createRoom(oldGame, "Archer1");
    ASSERT_TRUE(newGame.client.joinLobby());
    ASSERT_TRUE(pumpUntil({&newGame}, [&] { return !newGame.seen.lists.empty(); }));
    EXPECT_TRUE(newGame.seen.lists.back().empty());
    // True means that the request went out, not that the room exists. The refusal comes back later
    // as a joinFailed event with its code.
    ASSERT_TRUE(newGame.client.joinRoom("Archer1"));
    ASSERT_TRUE(pumpUntil({&newGame}, [&] { return newGame.seen.saw("joinFailed"); }));
    EXPECT_EQ(newGame.seen.errorCodes.back(), 11);  // missing, for this version
}

TEST_F(RoomServiceTest, TwoClientsCreatingTheSameNameOneCreatesTheOtherJoins) {
    Player a, b;
    connect(a, "A");
    connect(b, "B");
    // Both requests go out before either client is pumped, so neither has seen an answer when the
    // other asks, and the server settles who creates.
    ASSERT_TRUE(a.client.joinOrCreateRoom("Same42", duelRoom()));
    ASSERT_TRUE(b.client.joinOrCreateRoom("Same42", duelRoom()));
    ASSERT_TRUE(pumpUntil({&a, &b}, [&] { return a.client.inRoom() && b.client.inRoom(); }));
    // Which client wins is not fixed, so the checks are on sums. The creator hears both "created"
    // and "joined", the other just "joined": 1 + 0 and 1 + 1.
    EXPECT_EQ(a.seen.count("created") + b.seen.count("created"), 1);
    EXPECT_EQ(a.seen.count("joined") + b.seen.count("joined"), 2);
    EXPECT_EQ(a.client.roomName(), "Same42");
    EXPECT_EQ(b.client.roomName(), "Same42");
}

TEST_F(RoomServiceTest, JoinErrorsCarryTheirCodes) {
    Player a, b, c;
    connect(a, "A");
    connect(b, "B");
    connect(c, "C");
    createRoom(a, "Duel1");
    joinRoom(b, "Duel1");
    struct Case {
        std::string room;
        int code;
    };
    // Duel1 already holds its two players, so it answers 10, full; Nowhere9 was never created, so
    // it answers 11, missing.
    const std::vector<Case> cases{{"Duel1", 10}, {"Nowhere9", 11}};
    for (const auto& k : cases) {
        // The error list keeps growing across the cases. Without the count, the second case would
        // be met at once by the first one's code 10.
        const auto before = c.seen.errorCodes.size();
        ASSERT_TRUE(c.client.joinRoom(k.room));
        ASSERT_TRUE(pumpUntil({&c}, [&] { return c.seen.errorCodes.size() > before; })) << k.room;
        EXPECT_EQ(c.seen.errorCodes.back(), k.code) << k.room;
        EXPECT_FALSE(c.client.inRoom());
    }
}

TEST_F(RoomServiceTest, EntryOrderMasterHandOverAndGiveBack) {
    Player tovin, murak;
    connect(tovin, "Tovin");
    connect(murak, "Murak");
    createRoom(tovin, "Duel7");
    joinRoom(murak, "Duel7");
    // joinRoom pumped only Murak. Tovin has to take in the entry event too before its player list
    // can be expected to hold two.
    ASSERT_TRUE(pumpUntil({&tovin}, [&] { return tovin.seen.saw("entered Murak"); }));
    // Both clients must agree on the list and its order, which is the order of entry: Tovin
    // created the room and so stands first and is master.
    for (Player* p : {&tovin, &murak}) {
        ASSERT_EQ(p->client.playerList().size(), 2u);
        EXPECT_EQ(p->client.playerList()[0].nickname, "Tovin");
        EXPECT_EQ(p->client.playerList()[1].nickname, "Murak");
        ASSERT_NE(p->client.masterClient(), nullptr);
        EXPECT_EQ(p->client.masterClient()->nickname, "Tovin");
    }
    EXPECT_TRUE(tovin.client.isMasterClient());
    EXPECT_FALSE(murak.client.isMasterClient());

    // The master drops out: the server hands the room to the one who stayed.
    tovin.client.disconnect();
    ASSERT_TRUE(pumpUntil({&tovin, &murak}, [&] { return murak.client.isMasterClient(); }));
    EXPECT_TRUE(murak.seen.saw("left Tovin"));
    ASSERT_EQ(murak.client.playerList().size(), 2u);  // the place is kept, inactive
    EXPECT_FALSE(murak.client.playerList()[0].active);

    // Back with its token, then given back the master by request.
    ASSERT_TRUE(tovin.client.reconnectAndRejoin());
    ASSERT_TRUE(pumpUntil({&tovin, &murak}, [&] { return tovin.client.inRoom() && murak.seen.saw("entered Tovin"); }));
    // The rejoin gives back the old entry, so the actor number is still 1 and not a new 3. Being
    // master does not come back with it: Murak keeps that until it hands it over.
    EXPECT_EQ(tovin.client.localPlayer()->actor, 1u);
    EXPECT_EQ(tovin.client.masterClient()->nickname, "Murak");
    // The argument is an actor number, not an index into the player list: 1 is Tovin, as checked
    // above. Both clients are then pumped until they agree on the change.
    ASSERT_TRUE(murak.client.setMasterClient(1));
    ASSERT_TRUE(pumpUntil({&tovin, &murak}, [&] { return tovin.client.isMasterClient() && !murak.client.isMasterClient(); }));
}

TEST_F(RoomServiceTest, RejoinNeedsTheTokenAndTheTimeToLive) {
    Player a, b;
    connect(a, "A");
    connect(b, "B");
    // 600 ms is the window for the rejoin: everything from B's leaving to its return, the
    // stranger's attempt included, has to fit in it. A stays in the room throughout, so the 60000
    // ms for an empty room does not come into play.
    createRoom(a, "Keep1", duelRoom(600, 60000));
    joinRoom(b, "Keep1");
    // Leaving with true keeps B's place for the player time, which is what makes the later rejoin
    // possible.
    ASSERT_TRUE(b.client.leaveRoom(true));
    ASSERT_TRUE(pumpUntil({&a, &b}, [&] { return !b.client.inRoom() && a.seen.saw("left B"); }));

    // The same nickname is not a key: a stranger calling itself B with no token is refused.
    RawClient stranger(server.port());
    stranger.hello("tovin-vs-murak", "B");
    // The rejoin message is built by hand because the token has to be a wrong one; B's own client
    // sends the token it was given.
    wire::ClientMessage bad;
    bad.mutable_rejoin()->set_room("Keep1");
    bad.mutable_rejoin()->set_token("not the token");
    stranger.send(bad);
    auto refused = stranger.nextOf(wire::ServerMessage::kError);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->error().code(), wire::BAD_TOKEN);

    // Within the time-to-live the token takes the place back, as the same entry.
    ASSERT_TRUE(b.client.reconnectAndRejoin());
    ASSERT_TRUE(pumpUntil({&a, &b}, [&] { return b.client.inRoom(); }));
    // B entered second, so the same entry means actor 2. A fresh join would have been given
    // another number.
    EXPECT_EQ(b.client.localPlayer()->actor, 2u);

    // After it, the place is gone, and the answer says so.
    ASSERT_TRUE(b.client.leaveRoom(true));
    ASSERT_TRUE(pumpUntil({&b}, [&] { return !b.client.inRoom(); }));
    // 900 ms outlasts the 600 ms the place is held, yet stays under the 1500 ms after which the
    // server gives up a silent peer, so the refusal comes from the expired place.
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    const auto before = b.seen.errorCodes.size();
    ASSERT_TRUE(b.client.reconnectAndRejoin());
    ASSERT_TRUE(pumpUntil({&b}, [&] { return b.seen.errorCodes.size() > before; }));
    // The codes the client records are those of the wire enum, so the two can be compared
    // directly.
    EXPECT_EQ(b.seen.errorCodes.back(), wire::PLACE_EXPIRED);
    EXPECT_FALSE(b.client.inRoom());
}

TEST_F(RoomServiceTest, AnEmptyRoomCloses_AfterItsTimeToLive) {
    Player a, watcher;
    connect(a, "A");
    connect(watcher, "W");
    createRoom(a, "Brief1", duelRoom(0, 300));
    ASSERT_TRUE(watcher.client.joinLobby());
    // The watcher must first have seen the room listed. Otherwise the empty list awaited below
    // could be one from before the room existed, and the test would prove nothing.
    ASSERT_TRUE(pumpUntil({&watcher}, [&] { return !watcher.seen.lists.empty() && names(watcher.seen.lists.back()) == std::vector<std::string>{"Brief1:1"}; }));
    ASSERT_TRUE(a.client.leaveRoom(false));
    // back() needs no guard here, as the wait above made sure of at least one list. The 3000 ms
    // leave ample time for the 300 ms the empty room is kept and for the new list to arrive.
    ASSERT_TRUE(pumpUntil({&a, &watcher}, [&] { return watcher.seen.lists.back().empty(); }, 3000));
    // A join by name shows that the room itself is gone from the server, and not merely dropped
    // from the lobby's list.
    ASSERT_TRUE(a.client.joinRoom("Brief1"));
    ASSERT_TRUE(pumpUntil({&a}, [&] { return a.seen.saw("joinFailed"); }));
    EXPECT_EQ(a.seen.errorCodes.back(), 11);
}

TEST_F(RoomServiceTest, CallsReachTheOthersWithEveryArgumentTypeUnchanged) {
    Player tovin, murak;
    connect(tovin, "Tovin");
    connect(murak, "Murak");
    createRoom(tovin, "Duel3");
    joinRoom(murak, "Duel3");
    // The values sit at the edges of each type: smallest and largest int, a negative zero, text
    // with a non-ASCII letter, quotes and a newline, an empty string, and both bools. The smallest
    // int is written as a subtraction because 2147483648 does not fit an int before the minus is
    // applied.
    const std::vector<CallArg> args{std::int32_t{-2147483647 - 1}, std::int32_t{2147483647}, 3.25f, -0.0f,
                                    std::string("héllo, \"Murak\"\n"), std::string(), true, false};
    ASSERT_TRUE(tovin.client.call(7, "sendMouseVars", args));
    ASSERT_TRUE(pumpUntil({&murak}, [&] { return !murak.seen.calls.empty(); }));
    const auto& got = murak.seen.calls.front();
    EXPECT_EQ(got.method, "sendMouseVars");
    EXPECT_EQ(got.viewId, 7u);
    EXPECT_EQ(got.sender.nickname, "Tovin");
    EXPECT_EQ(got.args, args);
    // Negative zero compares equal to zero, so the comparison of the whole list would not notice a
    // lost sign. Argument 3 is the -0.0f.
    EXPECT_TRUE(std::signbit(std::get<float>(got.args[3])));
    // The sender does not hear its own call.
    pumpUntil({&tovin}, [] { return false; }, 100);
    EXPECT_TRUE(tovin.seen.calls.empty());
}

TEST_F(RoomServiceTest, ADeadPeerIsFoundByTheHeartbeat) {
    Player stays;
    connect(stays, "Stays");
    createRoom(stays, "Duel5");
    // The other player runs in a process of its own so that it can be frozen without stopping this
    // one.
    const pid_t other = spawnProgram(ROOM_TEST_CLIENT, {server.address(), "Frozen", "Duel5"});
    ASSERT_GT(other, 0);
    ASSERT_TRUE(pumpUntil({&stays}, [&] { return stays.seen.saw("entered Frozen"); }, 8000));
    // A stopped process keeps its socket open, so the server gets no close or reset and can tell
    // only from the missing heartbeats that the peer is gone.
    kill(other, SIGSTOP);
    EXPECT_TRUE(pumpUntil({&stays}, [&] { return stays.seen.saw("left Frozen"); }, 5000));
    // SIGKILL ends even a stopped process, and waiting for it afterwards keeps it from staying
    // behind as a zombie.
    kill(other, SIGKILL);
    waitExit(other, 5000);
}

TEST_F(RoomServiceTest, RefusalsCloseTheConnectionWithAnError) {
    struct Case {
        std::string what;
        std::function<void(RawClient&)> act;
        wire::ErrorCode code;
    };
    auto oversized = [](RawClient& c) {
        c.hello();
        // The header alone is sent, with no body after it, so the refusal must come from the
        // announced length: 0x00001001 is 4097. The explicit size 4 is needed because the literal
        // starts with zero bytes, where a plain C string would end.
        c.sendBytes(std::string("\x00\x00\x10\x01", 4));  // 4097 bytes announced
    };
    // A whole, well-formed message one byte over the limit, with its hello, in a single write: the
    // frames that arrive complete in one read are checked as those that arrive in pieces.
    auto oversizedWhole = [](RawClient& c) {
        wire::ClientMessage hello;
        auto& h = *hello.mutable_hello();
        h.set_app_id("tovin-vs-murak");
        h.set_nickname("raw");
        h.set_game_version("0.0.1");
        wire::ClientMessage call;
        call.mutable_call()->set_method("Chat");
        std::string text(RoomLimits::kMaxFrame, 'x');
        call.mutable_call()->add_args()->set_s(text);
        // The text starts as long as the whole limit, so with the fields around it the message is
        // too big. It is cut a byte at a time because protobuf's length prefixes vary in size with
        // what they describe, and the assertion below makes sure the loop stopped at exactly one
        // over.
        while (call.ByteSizeLong() > RoomLimits::kMaxFrame + 1) {
            text.pop_back();
            call.mutable_call()->mutable_args(0)->set_s(text);
        }
        ASSERT_EQ(call.ByteSizeLong(), RoomLimits::kMaxFrame + 1);
        c.sendBytes(encodeFrame(hello) + encodeFrame(call));
    };
    auto flood = [](RawClient& c) {
        c.hello();
        wire::ClientMessage beat;
        beat.mutable_heartbeat();
        std::string burst;
        // Each heartbeat is valid by itself; it is the thousand of them in one burst that must be
        // refused.
        for (int i = 0; i < 1000; ++i) burst += encodeFrame(beat);
        c.sendBytes(burst);
    };
    // Each case breaks one rule and names the code expected for it. In "not a message" the header
    // is right, three bytes announced and three sent, but 0xff 0xff 0xff is a number with no final
    // byte, so protobuf cannot parse it.
    const std::vector<Case> cases{
        {"unknown application", [](RawClient& c) { c.hello("some-other-game"); }, wire::UNKNOWN_APP},
        {"no hello first", [](RawClient& c) {
             wire::ClientMessage m;
             m.mutable_join_lobby();
             c.send(m);
         }, wire::NOT_WELCOME},
        {"frame over the limit", oversized, wire::BAD_FRAME},
        {"whole frame over the limit in one write", oversizedWhole, wire::BAD_FRAME},
        {"not a message", [](RawClient& c) { c.sendBytes(std::string("\x00\x00\x00\x03\xff\xff\xff", 7)); }, wire::BAD_FRAME},
        {"nickname too long", [](RawClient& c) { c.hello("tovin-vs-murak", std::string(RoomLimits::kMaxNickname + 1, 'n')); },
         wire::TOO_LONG},
        {"message rate", flood, wire::RATE_LIMIT},
    };
    for (const auto& k : cases) {
        // Every case ends with the server closing the connection, so each needs a new one.
        RawClient c(server.port());
        ASSERT_TRUE(c.connected()) << k.what;
        k.act(c);
        auto e = c.nextOf(wire::ServerMessage::kError);
        ASSERT_TRUE(e.has_value()) << k.what;
        EXPECT_EQ(e->error().code(), k.code) << k.what;
        EXPECT_TRUE(e->error().fatal()) << k.what;
        EXPECT_TRUE(c.closedByServer()) << k.what;
    }
}

TEST_F(RoomServiceTest, CallsAndNamesPastTheirLimitsAreRefusedWithoutClosing) {
    Player member;
    connect(member, "Member");
    createRoom(member, "Duel9");
    RawClient outsider(server.port());
    outsider.hello();
    struct Case {
        std::string what;
        wire::ClientMessage message;
        wire::ErrorCode code;
    };
    // These refusals are not fatal, in contrast to the ones in the test above. TOO_LONG occurs in
    // both: it closes the connection for a nickname in the hello, but not for a room name.
    std::vector<Case> cases;
    {
        wire::ClientMessage m;
        m.mutable_call()->set_method("sendChat");
        m.mutable_call()->add_args()->set_s("hi");
        cases.push_back({"a call from someone in no room", m, wire::NOT_A_PLAYER});
    }
    {
        wire::ClientMessage m;
        m.mutable_join_or_create()->set_room(std::string(RoomLimits::kMaxRoomName + 1, 'r'));
        cases.push_back({"room name too long", m, wire::TOO_LONG});
    }
    // The cases share one connection, so getting an answer to the second also shows that the first
    // refusal left it open.
    for (const auto& k : cases) {
        outsider.send(k.message);
        auto e = outsider.nextOf(wire::ServerMessage::kError);
        ASSERT_TRUE(e.has_value()) << k.what;
        EXPECT_EQ(e->error().code(), k.code) << k.what;
        EXPECT_FALSE(e->error().fatal()) << k.what;
    }
    // A chat line past its limit, from a member, is not relayed.
    Player other;
    connect(other, "Other");
    joinRoom(other, "Duel9");
    // The line one byte too long goes first and the one exactly at the limit second. If the first
    // were relayed, it would be the first call Other hears.
    ASSERT_TRUE(member.client.call(1, "sendChat", {std::string(RoomLimits::kMaxTextArg + 1, 'x')}));
    ASSERT_TRUE(member.client.call(1, "sendChat", {std::string(RoomLimits::kMaxTextArg, 'x')}));
    ASSERT_TRUE(pumpUntil({&member, &other}, [&] { return !other.seen.calls.empty() && member.seen.saw("error"); }));
    // Pumps another 100 ms so that a call relayed late would be counted by the size check that
    // follows.
    pumpUntil({&member, &other}, [] { return false; }, 100);
    ASSERT_EQ(other.seen.calls.size(), 1u);
    EXPECT_EQ(std::get<std::string>(other.seen.calls[0].args[0]).size(), RoomLimits::kMaxTextArg);
}

// A join-or-create of a room for two, as one frame.
std::string joinFrame(const std::string& room) {
    wire::ClientMessage m;
    // The same frame serves both sides: whoever sends it first creates the room, and the next one
    // joins it.
    m.mutable_join_or_create()->set_room(room);
    m.mutable_join_or_create()->mutable_options()->set_max_players(2);
    m.mutable_join_or_create()->mutable_options()->set_open(true);
    return encodeFrame(m);
}

// Calls numbered from..to-1 in their first argument, each with a text of pad bytes after it when
// pad is not 0, one frame each.
std::string callFrames(int from, int to, std::size_t pad = 0) {
    std::string bytes;
    for (int seq = from; seq < to; ++seq) {
        wire::ClientMessage m;
        m.mutable_call()->set_method("sendMouseVars");
        // The number goes in the first argument, where the receiving tests read it back with
        // args(0).i() to find lost, repeated or swapped calls.
        m.mutable_call()->add_args()->set_i(seq);
        if (pad > 0) m.mutable_call()->add_args()->set_s(std::string(pad, 'p'));
        bytes += encodeFrame(m);
    }
    return bytes;
}

TEST(RoomServerWorkers, CallsArriveWholeAndInOrderWhilePlayersMoveToTheirRoomsWorker) {
    // On several workers, a player who enters a room moves to the worker of that room. Calls sent
    // just before, during and after that move, both ways, must all arrive in the order sent.
    ServerProcess server{{"--threads", "4"}};
    ASSERT_TRUE(server.started()) << "the room server did not start";
    constexpr int kRooms = 8;
    constexpr int kEach = 30;
    constexpr int kFlood = 200;
    const auto join = joinFrame;
    const auto calls = [](int from, int to) { return callFrames(from, to); };
    std::vector<std::unique_ptr<RawClient>> hosts;
    for (int r = 0; r < kRooms; ++r) {
        auto& host = *hosts.emplace_back(std::make_unique<RawClient>(server.port()));
        host.hello("tovin-vs-murak", "host" + std::to_string(r));
        host.sendBytes(join("Order" + std::to_string(r)));
        // The host must be in its room before the guest asks, or the guest might be the one to
        // create it and the host's calls would have no room to go to.
        ASSERT_TRUE(host.nextOf(wire::ServerMessage::kRoomJoined).has_value()) << "room " << r;
    }
    for (int r = 0; r < kRooms; ++r) {
        const std::string room = "room " + std::to_string(r);
        RawClient guest(server.port());
        guest.hello("tovin-vs-murak", "guest" + std::to_string(r));
        // The guest's first calls come in the same read as its join, before it has moved; the host
        // keeps calling all the while, so calls reach the guest as it moves.
        guest.sendBytes(join("Order" + std::to_string(r)) + calls(0, kEach));
        hosts[r]->sendBytes(calls(0, kFlood));
        // Calls from before the guest was in the room are not for it: from its first call on,
        // the guest hears every one of the host's, in order, to the last, sent once it is in.
        std::vector<int> heard;
        bool joined = false;
        // The flood is numbered 0 to 199, so 200 can only be the single call sent once the guest
        // is in. It marks the end: a guest that starts hearing at 57, say, must hear 57 to 200.
        while (!joined || heard.empty() || heard.back() != kFlood) {
            auto m = guest.next();
            ASSERT_TRUE(m.has_value()) << room << ": the guest heard " << heard.size() << " calls, then nothing";
            if (m->has_room_joined() && !joined) {
                joined = true;
                // The second batch, 30 to 59, leaves after the guest has learned that it is in.
                // Together with the first batch it covers the time before and after the move.
                guest.sendBytes(calls(kEach, 2 * kEach));
                hosts[r]->sendBytes(calls(kFlood, kFlood + 1));
            } else if (m->has_call()) {
                heard.push_back(m->call().args(0).i());
            }
        }
        // The first number heard depends on when the guest got in, so only the steps are checked:
        // each must be exactly one more than the last, which catches a lost, doubled or swapped
        // call.
        for (std::size_t i = 1; i < heard.size(); ++i) ASSERT_EQ(heard[i], heard[i - 1] + 1) << room;
        // In this direction there is no open start. The guest's calls follow its join in the same
        // stream, so the host must hear all 60 of them from 0 on.
        for (int seq = 0; seq < 2 * kEach; ++seq) {
            auto m = hosts[r]->nextOf(wire::ServerMessage::kCall);
            ASSERT_TRUE(m.has_value()) << room << ": the host lost call " << seq;
            ASSERT_EQ(m->call().args(0).i(), seq) << room;
        }
    }
}

TEST(RoomServerWorkers, EveryCallArrivesWholeAndInOrderHoweverItsBytesAreCutOrSlowlyRead) {
    // A worker reads only what the system has for it and writes what the socket takes, waiting for
    // room for the rest. A sender whose frames are cut at every byte, one that closes its sending
    // half right after its last call, and a receiver behind small buffers that the server's output
    // must wait on again and again: the receiver hears every call, whole and in the order sent.
    ServerProcess server{{"--threads", "2", "--send-buffer-kib", "4"}};
    ASSERT_TRUE(server.started()) << "the room server did not start";
    struct Case {
        const char* what;
        std::size_t piece;  // the sender's writes, in bytes (0: all in one)
        bool finishSending;  // the sender closes its sending half after its last call
        int receiveBuffer;  // the receiver's, in bytes (0: the system's)
        int calls;
        std::size_t pad;  // text bytes in each call
    };
    // The last case has 300 calls with 200 bytes of text, at least 60000 bytes, against a 4 KiB
    // send buffer at the server and a 1024-byte receive buffer, so the output cannot fit at once.
    const Case cases[] = {
        {"frames cut at every byte", 1, false, 0, 20, 0},
        {"the sender's half closed after its last call", 0, true, 0, 50, 0},
        {"a receiver that the output waits on behind small buffers", 0, false, 1024, 300, 200},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share a server, so each takes its own room, Cut0 to Cut2, and cannot meet
        // players left over from the one before.
        const std::string room = "Cut" + std::to_string(n++);
        RawClient receiver(server.port(), "", c.receiveBuffer);
        receiver.hello("tovin-vs-murak", "receiver");
        receiver.sendBytes(joinFrame(room));
        // The receiver is in the room before the sender exists, so it must hear the calls from
        // number 0.
        ASSERT_TRUE(receiver.nextOf(wire::ServerMessage::kRoomJoined).has_value());
        wire::ClientMessage hello;
        hello.mutable_hello()->set_app_id("tovin-vs-murak");
        hello.mutable_hello()->set_nickname("sender");
        hello.mutable_hello()->set_game_version("0.0.1");
        // Hello, join and calls form one run of bytes, sent without waiting for any answer. The
        // cuts therefore fall inside the hello and the join as well, and the server has to take
        // them strictly in order.
        const std::string bytes = encodeFrame(hello) + joinFrame(room) + callFrames(0, c.calls, c.pad);
        RawClient sender(server.port());
        sender.sendInPieces(bytes, c.piece == 0 ? bytes.size() : c.piece);
        // The server may see the end of the input while calls are still waiting to be handled;
        // those must be relayed all the same.
        if (c.finishSending) sender.finishSending();
        for (int seq = 0; seq < c.calls; ++seq) {
            auto m = receiver.nextOf(wire::ServerMessage::kCall);
            ASSERT_TRUE(m.has_value()) << "the receiver heard " << seq << " of " << c.calls << " calls";
            ASSERT_EQ(m->call().args(0).i(), seq);
            if (c.pad > 0) {
                ASSERT_EQ(m->call().args_size(), 2);
                EXPECT_EQ(m->call().args(1).s().size(), c.pad);
            }
        }
    }
}

TEST(RoomServerProgram, StopsCleanlyOnSigtermAndEndsItselfWhenIdle) {
    {
        ServerProcess server;
        ASSERT_TRUE(server.started());
        const int status = server.stop();
        // An exit code exists only for a process that exited by itself, so this is checked before
        // the code is read. A server killed by a signal fails here.
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    // No client ever connects, so one second of idling should end the program well within the 5000
    // ms waited for it.
    ServerProcess idle({"--idle-exit-sec", "1"});
    ASSERT_TRUE(idle.started());
    const int status = waitExit(idle.pid(), 5000);
    ASSERT_NE(status, -1) << "the idle server did not end by itself";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(EmbeddedRoomServer, StartsWhenNothingAnswersOnThisMachine) {
    // A free port: bind one, note it, let it go.
    int port = 0;
    {
        // The inner block ends the probe server before the client connects, so that nothing
        // answers at the address and the client has a reason to launch its own.
        ServerProcess probe;
        ASSERT_TRUE(probe.started());
        port = probe.port();
    }
    Player p;
    p.client.setNickname("Solo");
    p.client.setGameVersion("0.0.1");
    RoomClient::Settings s;
    s.address = "127.0.0.1:" + std::to_string(port);
    s.embeddedServer = serverProgram();
    p.client.connect(s);
    // The wait ends on success or on the first reported failure, so a failure need not use up the
    // 15 seconds. The second isConnected() then tells the two apart.
    const bool connected = pumpUntil({&p}, [&] { return p.client.isConnected() || !p.seen.lastCause.empty(); }, 15000) &&
                           p.client.isConnected();
    const pid_t launched = LocalServerLauncher::lastLaunched();
    // The launched server is told to stop before any assertion, because a failed one would leave
    // the test and the process would run on.
    if (launched > 0) {
        kill(launched, SIGTERM);
    }
    ASSERT_TRUE(connected);
    ASSERT_GT(launched, 0);
    // This waits until the server has really ended and collects it. The exit code is not checked,
    // just that it ended in time.
    EXPECT_NE(waitExit(launched, 5000), -1);
    EXPECT_TRUE(isLocalAddress("localhost:5055"));
    EXPECT_TRUE(isLocalAddress("127.0.0.2:1"));
    EXPECT_FALSE(isLocalAddress("192.0.2.1:5055"));
}

TEST(RoomServerProgram, RefusesABadCommandLine) {
    // One bad value each: an address that cannot be parsed, a port above 65535, no threads at all,
    // and a certificate given without a key.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--listen", "nonsense"},
                                                  std::vector<std::string>{"--listen", "127.0.0.1:70000"},
                                                  std::vector<std::string>{"--threads", "0"},
                                                  std::vector<std::string>{"--cert", "only.pem"}}) {
        const pid_t pid = spawnProgram(serverProgram(), args);
        ASSERT_GT(pid, 0);
        const int status = waitExit(pid, 5000);
        // A program that accepted the arguments would go on serving, so running past the 5 seconds
        // counts as a failure too.
        ASSERT_NE(status, -1);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << args[0] << " " << args[1];
    }
}

}  // namespace
}  // namespace tvm::rooms::test

namespace tvm::rooms::test {
namespace {

TEST(RoomServiceTls, TheClientChecksTheServersCertificate) {
    TestCertificate good("room-server");
    TestCertificate other("someone-else");
    ASSERT_TRUE(good.made()) << good.error();
    ASSERT_TRUE(other.made()) << other.error();
    ServerProcess server({"--cert", good.cert(), "--key", good.key()});
    ASSERT_TRUE(server.started());
    struct Case {
        std::string what;
        bool tls;
        std::string ca;
        bool connects;
    };
    // The server's own certificate doubles as the client's CA file in the first case, which makes
    // it trusted. The second trusts a different one, so the handshake must fail, and the third
    // speaks plain text to a server that expects TLS.
    const std::vector<Case> cases{{"trusted certificate", true, good.cert(), true},
                                  {"certificate from an unknown issuer", true, other.cert(), false},
                                  {"no TLS to a TLS server", false, "", false}};
    for (const auto& k : cases) {
        Player p;
        p.client.setNickname("Secure");
        p.client.setGameVersion("0.0.1");
        RoomClient::Settings s;
        s.address = server.address();
        s.useTls = k.tls;
        s.caFile = k.ca;
        p.client.connect(s);
        const bool connected = pumpUntil({&p}, [&] { return p.client.isConnected() || !p.seen.lastCause.empty(); }, 8000) &&
                               p.client.isConnected();
        EXPECT_EQ(connected, k.connects) << k.what;
        if (connected) {
            // Entering a room shows that messages go both ways over the encrypted connection after
            // the welcome.
            ASSERT_TRUE(p.client.joinOrCreateRoom("Safe1", RoomOptions{}));
            EXPECT_TRUE(pumpUntil({&p}, [&] { return p.client.inRoom(); })) << k.what;
        }
    }
}

/// A TLS client over memory buffers, so that what it writes as several TLS records reaches the
/// server in one send, as it does from a client that writes faster than the server reads.
class BatchingTlsClient {
public:
    explicit BatchingTlsClient(int port) : ctx_(SSL_CTX_new(TLS_client_method())) {
        socket_.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
        ssl_ = SSL_new(ctx_);
        in_ = BIO_new(BIO_s_mem());
        out_ = BIO_new(BIO_s_mem());
        // From here on the SSL object owns both memory buffers and SSL_free releases them, which
        // is why the destructor does not free them.
        SSL_set_bio(ssl_, in_, out_);
        SSL_set_connect_state(ssl_);
        // The handshake works on memory, so it stops whenever it needs the server's next bytes.
        // pump() sends what has been produced and feeds the reply in. Any other error, or silence,
        // leaves ready_ false for the test to find.
        while (SSL_do_handshake(ssl_) != 1) {
            if (SSL_get_error(ssl_, -1) != SSL_ERROR_WANT_READ || !pump()) return;
        }
        // The client's last handshake message may still be sitting in the output buffer when the
        // handshake reports success; it has to go out or the server would keep waiting for it.
        pushOut();
        ready_ = true;
    }
    ~BatchingTlsClient() {
        SSL_free(ssl_);
        SSL_CTX_free(ctx_);
    }
    // The destructor frees raw OpenSSL pointers, so a copy would free them twice.
    BatchingTlsClient(const BatchingTlsClient&) = delete;
    BatchingTlsClient& operator=(const BatchingTlsClient&) = delete;

    bool ready() const { return ready_; }
    /// Each message as a TLS record of its own, held back until sendHeld().
    void hold(const wire::ClientMessage& m) {
        const std::string frame = encodeFrame(m);
        // A small write makes one TLS record, which lands in the memory buffer and not on the
        // socket. Several calls therefore pile up several records until pushOut() sends them
        // together.
        SSL_write(ssl_, frame.data(), static_cast<int>(frame.size()));
    }
    void sendHeld() { pushOut(); }
    /// The next message, or nothing when the connection closed or stayed silent.
    std::optional<wire::ServerMessage> next() {
        for (;;) {
            // plain_ may hold part of a frame or several at once, so a whole frame is taken from
            // the front before anything more is read. The header is four bytes, highest first: 00
            // 00 01 02 means a body of 258 bytes.
            if (plain_.size() >= 4) {
                const auto* b = reinterpret_cast<const std::uint8_t*>(plain_.data());
                const std::size_t len = (std::size_t{b[0]} << 24) | (std::size_t{b[1]} << 16) | (std::size_t{b[2]} << 8) | b[3];
                if (plain_.size() >= 4 + len) {
                    wire::ServerMessage m;
                    const bool ok = decodeBody(std::string_view(plain_).substr(4, len), m);
                    plain_.erase(0, 4 + len);
                    if (!ok) return std::nullopt;
                    return m;
                }
            }
            char buf[4096];
            // Records already received are decrypted first. SSL_ERROR_WANT_READ means they are
            // used up, and only then does pump() go to the socket.
            const int n = SSL_read(ssl_, buf, sizeof buf);
            if (n > 0) {
                plain_.append(buf, static_cast<std::size_t>(n));
            } else if (SSL_get_error(ssl_, n) != SSL_ERROR_WANT_READ || !pump()) {
                return std::nullopt;
            }
        }
    }

private:
    void pushOut() {
        char buf[16384];
        std::string all;
        // The whole buffer is drained into one string before writing, so that the records held
        // back leave in a single write and not one by one.
        for (int n; (n = BIO_read(out_, buf, sizeof buf)) > 0;) all.append(buf, static_cast<std::size_t>(n));
        asio::error_code ec;
        if (!all.empty()) asio::write(socket_, asio::buffer(all), ec);
    }
    /// Sends what is pending and feeds the next bytes from the server in; false when none came.
    bool pump() {
        // Pending output goes first: the server may be waiting for it before it answers, and both
        // sides would then wait for each other.
        pushOut();
        pollfd p{socket_.native_handle(), POLLIN, 0};
        // The socket read below would block without limit. The poll bounds it to 3 seconds, and a
        // timeout or an error is treated as nothing received.
        if (::poll(&p, 1, 3000) <= 0) return false;
        char buf[16384];
        asio::error_code ec;
        const std::size_t n = socket_.read_some(asio::buffer(buf), ec);
        if (ec || n == 0) return false;
        BIO_write(in_, buf, static_cast<int>(n));
        return true;
    }

    // io_ must stay declared before socket_, which is built from it and has to be destroyed before
    // it.
    asio::io_context io_;
    asio::ip::tcp::socket socket_{io_};
    SSL_CTX* ctx_;
    SSL* ssl_ = nullptr;
    BIO* in_ = nullptr;
    BIO* out_ = nullptr;
    std::string plain_;
    bool ready_ = false;
};

TEST(RoomServiceTls, ClientsOnOneWorkerEachGetTheirOwnBytesWhenSeveralRecordsComeAtOnce) {
    TestCertificate cert("room-server");
    ASSERT_TRUE(cert.made()) << cert.error();
    // One worker, so that both connections' reads are handled on the same thread.
    ServerProcess server({"--cert", cert.cert(), "--key", cert.key(), "--threads", "1"});
    ASSERT_TRUE(server.started());
    constexpr int kClients = 2;
    constexpr int kRounds = 20;
    constexpr int kBeats = 6;
    std::vector<std::unique_ptr<BatchingTlsClient>> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.push_back(std::make_unique<BatchingTlsClient>(server.port()));
        ASSERT_TRUE(clients.back()->ready()) << "client " << c << " did not finish its handshake";
        wire::ClientMessage hello;
        hello.mutable_hello()->set_app_id("tovin-vs-murak");
        hello.mutable_hello()->set_nickname("Batch" + std::to_string(c));
        hello.mutable_hello()->set_game_version("0.0.1");
        clients.back()->hold(hello);
        clients.back()->sendHeld();
        // The welcome is read now so that the rounds below find nothing but heartbeat answers in
        // the stream.
        const auto welcome = clients.back()->next();
        ASSERT_TRUE(welcome && welcome->has_welcome()) << "client " << c;
    }
    for (int round = 0; round < kRounds; ++round) {
        for (int c = 0; c < kClients; ++c) {
            for (int i = 0; i < kBeats; ++i) {
                wire::ClientMessage beat;
                // The number tells client, round and beat apart: client 1, round 3, beat 4 gives
                // 2000304. Rounds and beats add at most 1905, far below the million between
                // clients, so an answer that went to the wrong client cannot pass for the right
                // one.
                beat.mutable_heartbeat()->set_sent_us(static_cast<std::uint64_t>((c + 1) * 1000000 + round * 100 + i));
                clients[c]->hold(beat);
            }
        }
        // Both batches are complete before either is sent, so they leave right after each other
        // and the single worker is likely to have both clients' records in hand together.
        for (auto& client : clients) client->sendHeld();
        for (int c = 0; c < kClients; ++c) {
            for (int i = 0; i < kBeats; ++i) {
                const auto echo = clients[c]->next();
                ASSERT_TRUE(echo && echo->has_heartbeat()) << "client " << c << ", round " << round << ", beat " << i;
                EXPECT_EQ(echo->heartbeat().sent_us(), static_cast<std::uint64_t>((c + 1) * 1000000 + round * 100 + i))
                    << "client " << c << ", round " << round << ", beat " << i;
            }
        }
    }
}

TEST(RoomServiceTls, TheForceTlsSettingUsesTlsOnThisMachineToo) {
    TestCertificate good("room-server");
    ASSERT_TRUE(good.made()) << good.error();
    ServerProcess server({"--cert", good.cert(), "--key", good.key()});
    ASSERT_TRUE(server.started());
    // Without the setting an address on this machine is plain text, which a TLS server refuses.
    for (const auto& [value, connects] : std::vector<std::pair<std::string, bool>>{{"", false}, {"0", false}, {"1", true}, {"true", true}}) {
        Configuration config;
        config.set("rooms.address", server.address());
        config.set("rooms.caFile", good.cert());
        // An empty value stands for the setting being absent, so it is left out of the
        // configuration and not set to an empty string.
        if (!value.empty()) config.set("rooms.forceTls", value);
        const RoomClient::Settings s = RoomClient::settingsFrom(config, "");
        // The value is checked twice: here as read from the configuration, and below by whether
        // the TLS server accepts the connection made with it.
        EXPECT_EQ(s.useTls, connects) << value;
        Player p;
        p.client.setNickname("Secure");
        p.client.setGameVersion("0.0.1");
        p.client.connect(s);
        const bool connected = pumpUntil({&p}, [&] { return p.client.isConnected() || !p.seen.lastCause.empty(); }, 8000) &&
                               p.client.isConnected();
        EXPECT_EQ(connected, connects) << "rooms.forceTls = \"" << value << "\"";
    }
}

}  // namespace
}  // namespace tvm::rooms::test
