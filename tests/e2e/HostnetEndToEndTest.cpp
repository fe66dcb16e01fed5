// A whole local-network duel between two copies of the built program on this machine, paced to
// the wall clock: the first finds the second by a broadcast on the loopback network, the names
// are exchanged, and each player shoots only his own archer. Both shoot from the top of their
// zone with the longest pull, which launches at the greatest speed whatever the wind and flies
// nearly level into the other archer. Tovin's three power arrows and a normal one take ten
// points while Murak hits three times; Murak pauses once, which Tovin's screen shows. After the
// game over Tovin restarts, Murak (who shoots first now) leaves, Tovin's screen says so, and
// the back key takes Tovin home too.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/GameRun.h"
#include "tests/e2e/ScriptBuilder.h"
#include "tests/platform/lan/FreePort.h"

using namespace tvm;

namespace {

constexpr const char* kTovinShot = "down 11 289\nup 11 289";
constexpr const char* kMurakShot = "down 1056 289\nup 1056 289";
const std::string kVariables = "hostnet_sendVariable hostnet_sendVariable.";
// A run ends on its own when one of its waits runs out; this only stops a program that hangs.
constexpr double kRunLimitSeconds = 150;

// After a shot the shooter's turn goes on until the arrow lands, so each script waits for the
// other archer's turn before it waits for its own again.
std::string tovinScript(const GameRun& g) {
    ScriptBuilder s;
    s.at("type nameInputField Ana").at("press onStartServerButtonClick");
    s.wait("myHostnetScript myHostnetScript.whereIam inGame");
    for (const char* power : {"tovinarrow3_pressed", "tovinarrow2_pressed", "tovinarrow1_pressed", ""}) {
        s.wait(kVariables + "tovinTurn true").wait(kVariables + "mouseStatus 0");
        if (*power)
            s.at(std::string("press ") + power).wait("hostnet_powerArrow hostnet_powerArrow.whichButtonPressed Nil");
        s.at(kTovinShot);
        if (!*power) break;
        s.wait(kVariables + "murakTurn true");
        if (std::string(power) == "tovinarrow3_pressed") {
            // Murak pauses before his first shot; this screen shows who paused.
            s.wait("PausedPanel visible").at("dump " + g.file("paused.json"));
            s.at("screenshot " + g.file("paused.png"));
            s.wait("PausedPanel hidden");
        }
    }
    s.wait("GameoverMenu visible").at("dump " + g.file("over.json")).at("screenshot " + g.file("over.png"));
    s.at("press restartButtonPressed").wait("GameoverMenu hidden").wait(kVariables + "murakTurn true");
    s.at("dump " + g.file("restarted.json"));
    s.wait("MessageText text \"The other player has left the game.\"").at("dump " + g.file("left.json"));
    s.at("screenshot " + g.file("left.png"));
    // The back key still leads home: the quit question, then leaving.
    s.at("back").wait("myHostnetScript myHostnetScript.whereIam inQuitMenuInGame");
    s.at("back").wait("FrontPageController visible").at("dump " + g.file("home.json"));
    return s.text();
}

std::string murakScript(const GameRun& g) {
    ScriptBuilder s;
    s.at("type nameInputField Ravi").at("press onClientButtonClick");
    s.wait("myHostnetScript myHostnetScript.whereIam inGame");
    for (int shot = 0; shot < 3; ++shot) {
        s.wait(kVariables + "murakTurn true").wait(kVariables + "mouseStatus 0");
        if (shot == 0) {
            s.at("press pauseButtonPressed").wait("ResumePanel visible").at("screenshot " + g.file("pausing.png"));
            s.at("press resumeButtonPressed");
        }
        s.at(kMurakShot).wait(kVariables + "tovinTurn true");
    }
    // The first player may restart while this screen still replays the winning shot: its game
    // over can last a single frame.
    s.wait("GameoverMenu visible").also("dump " + g.file("over.json"));
    s.wait("GameoverMenu hidden").wait(kVariables + "murakTurn true").at("dump " + g.file("restarted.json"));
    s.at("press quitButtonPressed").at("press quit_yes_Pressed");
    s.wait("FrontPageController visible").at("dump " + g.file("home.json"));
    return s.text();
}

// Both copies on the same free ports, announcing on the loopback broadcast address only, with no
// advertisement over the game-over menu.
void writeSettings(const GameRun& g, std::uint16_t port, std::uint16_t broadcastPort, const std::string& more = "") {
    std::filesystem::create_directories(g.file("data"));
    std::ofstream(g.file("data/game-settings.json"))
        << "{\"lan.port\": " << port << ", \"lan.broadcastPort\": " << broadcastPort
        << ", \"lan.broadcastAddress\": \"127.255.255.255\", \"lan.broadcastIntervalMs\": 100"
        << ", \"ads.provider\": \"none\"" << more << "}\n";
}

nlohmann::json variable(const nlohmann::json& snap, const std::string& name) {
    return GameRun::field(snap, "hostnet_sendVariable", "hostnet_sendVariable", name);
}

TEST(HostnetEndToEnd, TwoProgramsPlayAWholeDuelRestartAndOneLeaves) {
    GameRun tovin, murak;
    const std::uint16_t port = freePort(SOCK_STREAM);
    const std::uint16_t broadcastPort = freePort(SOCK_DGRAM);
    writeSettings(tovin, port, broadcastPort);
    writeSettings(murak, port, broadcastPort);
    const std::string args = "--scene TvM_Hostnet --realtime --dt 0.0166666667";
    ASSERT_TRUE(tovin.start(tovinScript(tovin), args + " --seed 3"));
    ASSERT_TRUE(murak.start(murakScript(murak), args + " --seed 4"));
    const int tovinCode = tovin.finish(kRunLimitSeconds);
    const int murakCode = murak.finish(kRunLimitSeconds);
    ASSERT_EQ(tovinCode, 0) << tovin.output();
    ASSERT_EQ(murakCode, 0) << murak.output();

    // The other player's pause was shown with his name.
    const nlohmann::json paused = tovin.snapshot("paused.json");
    EXPECT_EQ(GameRun::named(paused, "PausePanelText")["text"],
              "Ravi has paused the game. Please wait or you can leave.");
    EXPECT_EQ(GameRun::field(paused, "hostnet_pauseScript", "hostnet_pauseScript", "isPaused"), true);

    // Both screens end the duel alike: Tovin's ten points, his three power arrows spent, his win.
    const nlohmann::json tovinOver = tovin.snapshot("over.json");
    for (GameRun* g : {&tovin, &murak}) {
        SCOPED_TRACE(g == &tovin ? "first player" : "second player");
        const nlohmann::json over = g->snapshot("over.json");
        ASSERT_FALSE(over.is_null());
        EXPECT_EQ(variable(over, "tovinPoint"), 10);
        EXPECT_EQ(variable(over, "murakPoint"), 3);
        EXPECT_EQ(variable(over, "tovinTournamentScore"), 1);
        EXPECT_EQ(variable(over, "murakTournamentScore"), 0);
        EXPECT_EQ(GameRun::named(over, "Text_whoWins")["text"], "Ana won!");
        EXPECT_EQ(GameRun::named(over, "Text_player1Tournament_score")["text"], "1");
        EXPECT_EQ(GameRun::named(over, "player2Name")["text"], "Ravi");
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(GameRun::named(over, "tovinarrowbutton" + std::to_string(i))["active"], false) << i;
        for (const char* label : {"TovinScore", "MurakScore"})
            EXPECT_EQ(GameRun::named(over, label)["text"], GameRun::named(tovinOver, label)["text"]) << label;

        const nlohmann::json again = g->snapshot("restarted.json");
        EXPECT_EQ(variable(again, "tovinPoint"), 0);
        EXPECT_EQ(variable(again, "murakPoint"), 0);
        EXPECT_EQ(variable(again, "tournamentTurn"), "MurakTurn");
        EXPECT_EQ(GameRun::named(again, "tovinarrowbutton1")["active"], true);
    }
    EXPECT_EQ(tovin.pngSize("over.png"), (std::pair<int, int>{1067, 600}));

    // The other copy says that he left; both end home with the network layer gone.
    const nlohmann::json left = tovin.snapshot("left.json");
    EXPECT_EQ(GameRun::named(left, "MessageBox")["visible"], true);
    EXPECT_EQ(GameRun::field(left, "NetworkManager", "NetworkManager", "connectionsLost"), 1);
    for (GameRun* g : {&tovin, &murak}) {
        const nlohmann::json home = g->snapshot("home.json");
        EXPECT_EQ(home["scene"], "FrontPage");
        EXPECT_TRUE(GameRun::named(home, "NetworkManager").is_null());
    }
}

// The second program freezes in the middle of the duel with its connection open, as a phone that
// vanishes would: the first notices its silence and says the other player has left. When the
// second runs again it finds itself left too, and neither looks for another game.
TEST(HostnetEndToEnd, AProgramThatFreezesInTheDuelIsTakenForGone) {
    GameRun tovin, murak;
    const std::uint16_t port = freePort(SOCK_STREAM);
    const std::uint16_t broadcastPort = freePort(SOCK_DGRAM);
    const std::string quick = ", \"lan.silenceTimeoutMs\": 1500, \"lan.keepaliveIntervalMs\": 200";
    writeSettings(tovin, port, broadcastPort, quick);
    writeSettings(murak, port, broadcastPort, quick);
    const std::string left = "MessageText text \"The other player has left the game.\"";
    ScriptBuilder t, m;
    t.at("type nameInputField Ana").at("press onStartServerButtonClick");
    // The host counts silence only from a peer it has heard keep the line alive: freeze the guest
    // after that, however slowly a loaded machine runs the two programs.
    t.wait("myHostnetScript myHostnetScript.whereIam inGame")
        .wait("NetworkManager NetworkManager.peerKeepsAlive true")
        .at("dump " + tovin.file("heard.json"));
    t.wait(left, 60).at("dump " + tovin.file("left.json"));
    m.at("type nameInputField Ravi").at("press onClientButtonClick");
    m.wait("myHostnetScript myHostnetScript.whereIam inGame").at("dump " + murak.file("joined.json"));
    m.wait(left, 90).at("dump " + murak.file("left.json"));
    const std::string args = "--scene TvM_Hostnet --realtime --dt 0.0166666667";
    ASSERT_TRUE(tovin.start(t.text(), args + " --seed 3"));
    ASSERT_TRUE(murak.start(m.text(), args + " --seed 4"));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    const auto bothReady = [&] {
        return std::filesystem::exists(murak.file("joined.json")) && std::filesystem::exists(tovin.file("heard.json"));
    };
    while (!bothReady() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(bothReady());
    murak.signal(SIGSTOP);
    const int tovinCode = tovin.finish(kRunLimitSeconds);
    murak.signal(SIGCONT);
    const int murakCode = murak.finish(kRunLimitSeconds);
    ASSERT_EQ(tovinCode, 0) << tovin.output();
    ASSERT_EQ(murakCode, 0) << murak.output();

    const nlohmann::json host = tovin.snapshot("left.json");
    EXPECT_EQ(GameRun::field(host, "NetworkManager", "NetworkManager", "connectionsLost"), 1);
    EXPECT_EQ(GameRun::field(host, "NetworkManager", "NetworkManager", "isServerActive"), false);
    EXPECT_EQ(GameRun::field(host, "NetworkDiscovery", "netDiscovery", "isServer"), false);
    const nlohmann::json guest = murak.snapshot("left.json");
    EXPECT_EQ(GameRun::field(guest, "NetworkDiscovery", "netDiscovery", "isClient"), false);
    EXPECT_EQ(GameRun::field(guest, "NetworkManager", "NetworkManager", "isClientConnected"), false);
}

}  // namespace
