// Networked duels recorded on each phone and played again from the file alone: a local-network
// duel found by a broadcast on loopback, and an online duel through a room server on loopback. Each
// phone's replay, with no network at all (the server stopped, nothing listening), ends on the
// recorded phone's last snapshot, object for object.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/replay/ReplayFile.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/ReplayCheck.h"
#include "tests/e2e/ScriptBuilder.h"
#include "tests/platform/lan/FreePort.h"
#include "tests/rooms/ServerProcess.h"

using namespace tvm;

namespace {

// A run ends on its own when one of its waits runs out; this only stops a program that hangs.
constexpr double kRunLimitSeconds = 150;
constexpr const char* kRealtime = "--realtime --dt 0.0166666667";

void writeSettings(const GameRun& g, const std::string& json) {
    std::filesystem::create_directories(g.file("data"));
    std::ofstream(g.file("data/game-settings.json")) << json;
}

// One phone's part of a duel: its name typed, its way in, then its shots (a power arrow first for
// each button named) each in its own turn, to the game over, where it dumps its last snapshot.
// Releases at the top of each zone fly flat and fast into the other archer whatever the wind.
std::string duelScript(const GameRun& g, const std::string& variables, const std::string& controller,
                       const std::string& name, const std::vector<std::string>& joining, bool tovin,
                       const std::vector<std::string>& powers, int shots) {
    ScriptBuilder s;
    s.at("type nameInputField " + name);
    for (const std::string& step : joining) step.rfind("wait ", 0) == 0 ? s.wait(step.substr(5)) : s.at(step);
    s.wait(controller + " " + controller + ".whereIam inGame");
    const std::string own = tovin ? "tovinTurn" : "murakTurn", other = tovin ? "murakTurn" : "tovinTurn";
    const std::string shot = tovin ? "15 285" : "1052 285";
    for (int i = 0; i < shots; ++i) {
        s.wait(variables + own + " true").wait(variables + "mouseStatus 0");
        if (i < int(powers.size())) s.at("press " + powers[std::size_t(i)]);
        s.at("down " + shot).at("move " + shot).at("up " + shot);
        if (i + 1 < shots) s.wait(variables + other + " true");
    }
    // A while on the game-over screen, so that the other phone has seen its own.
    s.wait("GameoverMenu visible", 60).later(120, "dump " + g.file("recorded.json"));
    return s.text();
}

// The two phones play their scripts at once in the scene, each recording its game; both end well.
void playBoth(GameRun& first, const std::string& firstScript, GameRun& second, const std::string& secondScript,
              const std::string& scene) {
    const std::string args = "--scene " + scene + " " + kRealtime;
    ASSERT_TRUE(first.start(firstScript, args + " --seed 3 --record '" + first.file("duel.tvmreplay") + "'"));
    ASSERT_TRUE(second.start(secondScript, args + " --seed 4 --record '" + second.file("duel.tvmreplay") + "'"));
    const int firstCode = first.finish(kRunLimitSeconds);
    const int secondCode = second.finish(kRunLimitSeconds);
    ASSERT_EQ(firstCode, 0) << first.output();
    ASSERT_EQ(secondCode, 0) << second.output();
}

// Plays the phone's replay and checks it against what the phone showed at the end.
void expectReplayOf(GameRun& g, const char* who) {
    SCOPED_TRACE(who);
    const nlohmann::json recorded = g.snapshot("recorded.json");
    ASSERT_FALSE(recorded.is_null()) << g.output();
    const std::string file = g.file("duel.tvmreplay");
    const ReplayFile f = ReplayCheck::load(file);
    EXPECT_FALSE(f.carried.empty()) << "the configuration and the advertising state start the replay";
    const nlohmann::json name = GameRun::field(recorded, "nameInputField", "InputField", "text");
    bool received = false, typed = false;
    for (const ReplayFile::Event& e : f.events) {
        received = received || e.kind == ReplayFile::Event::Kind::Received;
        typed = typed || (e.kind == ReplayFile::Event::Kind::Text && name == e.text);
    }
    EXPECT_TRUE(received) << "what the network brought";
    EXPECT_TRUE(typed) << "the name typed";
    GameRun replay;
    writeSettings(replay, R"({"ads.provider": "house", "lan.port": 1, "rooms.address": "127.0.0.1:1"})");
    ReplayCheck::expectSameGame(recorded, ReplayCheck::replayed(replay, file, "replayed.json"));
    EXPECT_EQ(replay.output().find("left its game's way"), std::string::npos) << replay.output();
}

}  // namespace

TEST(NetworkedReplayEndToEnd, ALocalNetworkDuelPlaysAgainOnEachPhoneWithNoNetwork) {
    GameRun tovin, murak;
    const std::uint16_t port = freePort(SOCK_STREAM);
    const std::uint16_t broadcastPort = freePort(SOCK_DGRAM);
    const std::string settings = "{\"lan.port\": " + std::to_string(port) +
                                 ", \"lan.broadcastPort\": " + std::to_string(broadcastPort) +
                                 ", \"lan.broadcastAddress\": \"127.255.255.255\", \"lan.broadcastIntervalMs\": 100"
                                 ", \"ads.provider\": \"none\"}";
    writeSettings(tovin, settings);
    writeSettings(murak, settings);
    const std::string variables = "hostnet_sendVariable hostnet_sendVariable.";
    const std::string tovinScript = duelScript(tovin, variables, "myHostnetScript", "Ana", {"press onStartServerButtonClick"},
                                               true, {"tovinarrow3_pressed", "tovinarrow2_pressed", "tovinarrow1_pressed"}, 4);
    const std::string murakScript =
        duelScript(murak, variables, "myHostnetScript", "Ravi", {"press onClientButtonClick"}, false, {}, 3);
    ASSERT_NO_FATAL_FAILURE(playBoth(tovin, tovinScript, murak, murakScript, "TvM_Hostnet"));
    EXPECT_EQ(GameRun::field(tovin.snapshot("recorded.json"), "hostnet_sendVariable", "hostnet_sendVariable",
                             "tovinPoint"),
              10)
        << "a whole duel";
    expectReplayOf(tovin, "first player");
    expectReplayOf(murak, "second player");

    // Damaged in what the network brought, cut, or written in the format before this one: refused,
    // and nothing played.
    std::ifstream in(tovin.file("duel.tvmreplay"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const ReplayFile f = ReplayCheck::load(tovin.file("duel.tvmreplay"));
    std::size_t piece = 0;
    for (const ReplayFile::Event& e : f.events)
        if (e.kind == ReplayFile::Event::Kind::Received && e.bytes.size() > 8) {
            piece = bytes.find(e.bytes);
            break;
        }
    ASSERT_NE(piece, 0u);
    std::string flipped = bytes, oldFormat = bytes;
    flipped[piece + 4] = char(flipped[piece + 4] ^ 0x20);
    oldFormat[8] = 1;
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } refused[] = {
        {"flipped", flipped, "damaged"},
        {"cut", bytes.substr(0, bytes.size() / 2), "damaged"},
        {"format 1", oldFormat, "replay format 1; this version reads format 2 only"},
    };
    for (const auto& r : refused) {
        GameRun g;
        const std::string path = g.file("bad.tvmreplay");
        std::ofstream(path, std::ios::binary) << r.bytes;
        EXPECT_EQ(g.headless("at 1 dump " + g.file("never.json") + "\n", "--replay '" + path + "'"), 2) << r.name;
        EXPECT_NE(g.output().find("Cannot play the replay " + path + ": it "), std::string::npos) << g.output();
        EXPECT_NE(g.output().find(r.says), std::string::npos) << r.name << ": " << g.output();
        EXPECT_FALSE(std::filesystem::exists(g.file("never.json"))) << r.name;
    }
}

TEST(NetworkedReplayEndToEnd, AnOnlineDuelPlaysAgainOnEachPhoneWithNoServer) {
    GameRun ana, ravi;
    {
        rooms::test::ServerProcess server({"--heartbeat-ms", "250", "--dead-after-ms", "1500"});
        ASSERT_TRUE(server.started());
        const std::string settings = R"({"rooms.address": ")" + server.address() +
                                     R"(", "rooms.serverProgram": "/nonexistent", "ads.provider": "none"})";
        writeSettings(ana, settings);
        writeSettings(ravi, settings);
        const std::string variables = "SendVariable SendVariable.";
        const std::string anaScript =
            duelScript(ana, variables, "myRoomnetScript", "Ana",
                       {"press onClick_ConnectToRoomnet", "wait Panel_RoomnetLobby visible", "press OnClick_CreateRoom"}, true,
                       {"tovinarrow3_pressed", "tovinarrow2_pressed", "tovinarrow1_pressed"}, 4);
        const std::string raviScript =
            duelScript(ravi, variables, "myRoomnetScript", "Ravi",
                       {"press onClick_ConnectToRoomnet", "wait \"roomNameButton (copy)\" visible",
                        "click roomNameButton (copy)"},
                       false, {}, 3);
        ASSERT_NO_FATAL_FAILURE(playBoth(ana, anaScript, ravi, raviScript, "TvM_Roomnet"));
    }
    // The server is gone: the replays reach nothing.
    EXPECT_EQ(GameRun::field(ana.snapshot("recorded.json"), "SendVariable", "SendVariable", "tovinPoint"), 10)
        << "a whole duel";
    expectReplayOf(ana, "first player");
    expectReplayOf(ravi, "second player");
}
