// Two game processes in an online duel through a real room server on loopback, while the server
// itself fails: frozen longer than its dead-peer time (both phones drop at once, and a shot is
// fired into the silence), or killed and replaced by a new, empty one.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/GameRun.h"
#include "tests/e2e/OnlineDuelScripts.h"
#include "tests/e2e/ScriptBuilder.h"
#include "tests/rooms/ServerProcess.h"

using namespace tvm;
using namespace tvm::onlinetest;
using rooms::test::ServerProcess;

namespace {

constexpr double kRunLimitSeconds = 120;

}  // namespace

// The server stops answering for longer than it takes both sides to count each other as gone.
// Murak shoots into the silence: his phone lands the shot and sends it, but the report never
// reaches Tovin's phone. When the server runs again both phones rejoin, agree on who is ahead, and
// the shot is flown on Tovin's phone too; the next shot is seen alike on both.
TEST(RoomnetOutageEndToEnd, ServerFrozenLongerThanItsDeadPeerTimeBothPhonesRejoinAndAgree) {
    ServerProcess server({"--heartbeat-ms", "250", "--dead-after-ms", "2500"});
    ASSERT_TRUE(server.started());
    GameRun ana, ravi;
    writeRoomSettings(ana, server.address());
    writeRoomSettings(ravi, server.address());

    ScriptBuilder a;
    createRoom(a, "Ana");
    tovinShoots(a);                                    // Tovin's first
    tovinShoots(a);                                    // Tovin's second, after Murak's first
    a.wait(kVariables + "murakTurn true");
    a.wait("myRoomnetScript myRoomnetScript.whoLeft iLeft", 30);
    a.wait("MessageText text \"Game successfully reconnected!\"", 60);
    // Murak's shot, flown here now, lands and hands the turn to Tovin.
    a.wait(kVariables + "tovinTurn true", 30).wait(kVariables + "mouseStatus 0");
    a.at("dump " + ana.file("rejoined.json"));
    tovinShoots(a);
    a.wait(kVariables + "murakTurn true").at("dump " + ana.file("after.json"));
    leaveFromTheDuel(a);

    ScriptBuilder r;
    joinFirstRoom(r, "Ravi");
    murakShoots(r);                                    // Murak's first
    r.wait(kVariables + "murakTurn true").wait(kVariables + "mouseStatus 0");
    r.at("dump " + ravi.file("ready.json"));           // the test freezes the server now
    r.idle(20);                                        // the server is frozen by now
    r.at(kMurakShot);                                  // Murak's second, into the silence
    r.wait(kVariables + "tovinTurn true");
    r.wait("myRoomnetScript myRoomnetScript.whoLeft iLeft", 30);
    r.wait("MessageText text \"Game successfully reconnected!\"", 60);
    r.wait(kVariables + "mouseStatus 0").at("dump " + ravi.file("rejoined.json"));
    r.wait(kVariables + "murakTurn true", 30).wait(kVariables + "mouseStatus 0");
    r.at("dump " + ravi.file("after.json"));
    waitForTheOtherToLeave(r);

    ASSERT_TRUE(ana.start(a.text(), onlineArgs(ana, "7")));
    ASSERT_TRUE(ravi.start(r.text(), onlineArgs(ravi, "8")));
    const bool ready = waitForFile(ravi.file("ready.json"), 60);
    if (ready) {
        ::kill(server.pid(), SIGSTOP);
        std::this_thread::sleep_for(std::chrono::seconds(6));
        ::kill(server.pid(), SIGCONT);
    }
    const int anaCode = ana.finish(kRunLimitSeconds);
    const int raviCode = ravi.finish(kRunLimitSeconds);
    ASSERT_TRUE(ready) << ravi.output();
    EXPECT_EQ(anaCode, 0) << ana.output() << tailOfLog(ana);
    EXPECT_EQ(raviCode, 0) << ravi.output() << tailOfLog(ravi);

    for (const char* moment : {"rejoined.json", "after.json"}) {
        SCOPED_TRACE(moment);
        const auto av = variables(ana.snapshot(moment)), rv = variables(ravi.snapshot(moment));
        ASSERT_TRUE(av.is_object() && rv.is_object());
        for (const char* f : {"tovinTurn", "murakTurn", "tovinPoint", "murakPoint", "tovinScore", "murakScore"})
            EXPECT_EQ(av[f], rv[f]) << f;
    }
    // Murak's two hits count on both phones: the shot fired into the silence was delivered.
    EXPECT_EQ(variables(ana.snapshot("rejoined.json"))["murakPoint"], 2);
    EXPECT_EQ(variables(ana.snapshot("rejoined.json"))["tovinTurn"], true);
}

// The server dies, and the one started in its place knows nothing of the room: the duel cannot
// come back, so both phones say so plainly and are back in the lobby, not left waiting.
TEST(RoomnetOutageEndToEnd, ServerReplacedByANewOneBothPhonesAreToldTheDuelIsLostAndReturnToTheLobby) {
    auto server = std::make_unique<ServerProcess>(std::vector<std::string>{"--heartbeat-ms", "250", "--dead-after-ms", "1500"});
    ASSERT_TRUE(server->started());
    const std::string port = std::to_string(server->port());
    GameRun ana, ravi;
    writeRoomSettings(ana, server->address());
    writeRoomSettings(ravi, server->address());

    for (GameRun* g : {&ana, &ravi})
        ASSERT_TRUE(g->start(duelLostScript(*g, g == &ana, 30), onlineArgs(*g, g == &ana ? "7" : "8")));
    const bool inGame = waitForFile(ana.file("ingame.json"), 60) && waitForFile(ravi.file("ingame.json"), 60);
    if (inGame) {
        server->kill();
        server.reset();
        server = std::make_unique<ServerProcess>(
            std::vector<std::string>{"--heartbeat-ms", "250", "--dead-after-ms", "1500", "--listen", "127.0.0.1:" + port});
    }
    const int anaCode = ana.finish(kRunLimitSeconds);
    const int raviCode = ravi.finish(kRunLimitSeconds);
    ASSERT_TRUE(inGame) << ana.output() << ravi.output();
    ASSERT_TRUE(server->started());
    for (GameRun* g : {&ana, &ravi}) {
        SCOPED_TRACE(g == &ana ? "Tovin's phone" : "Murak's phone");
        EXPECT_EQ(g == &ana ? anaCode : raviCode, 0) << g->output() << tailOfLog(*g);
        const auto lost = g->snapshot("lost.json");
        const auto c = GameRun::field(lost, "myRoomnetScript", "myRoomnetScript", "disConnected");
        EXPECT_EQ(c, 0);
        EXPECT_EQ(GameRun::named(lost, "PlayerLeftPanel")["visible"], false);
        EXPECT_EQ(GameRun::named(lost, "Panel_RoomnetLobby")["visible"], true);
        EXPECT_EQ(GameRun::field(lost, "myRoomnetScript", "myRoomnetScript", "messageText"), kDuelLostText)
            << "the room list does not cover the message";
        EXPECT_EQ(GameRun::field(lost, "myRoomnetScript", "myRoomnetScript", "whereIam"), "inRoomnetConnect");
    }
}
