// Networked duels between two game processes, each on a host of its own (a network namespace of a
// lab this test makes), with the room server on a third: real delay, loss, cuts and a server that
// stalls or dies between them. Each phone dumps its duel after every landing, and the two must
// agree on every one.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "tests/e2e/GameRun.h"
#include "tests/e2e/NetLab.h"
#include "tests/e2e/OnlineDuelScripts.h"
#include "tests/e2e/ScriptBuilder.h"
#include "tests/rooms/ServerProcess.h"
#include "tests/rooms/TestCertificate.h"

using namespace tvm;
using namespace tvm::onlinetest;
using rooms::test::ServerProcess;
using rooms::test::TestCertificate;

namespace {

constexpr double kRunLimitSeconds = 180;
constexpr int kLandings = 7;  // Tovin's 3, 2 and 1 power arrows and a plain one take ten points

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string w;
    for (char c : text + " ") {
        if (c != ' ') {
            w += c;
        } else if (!w.empty()) {
            out.push_back(w);
            w.clear();
        }
    }
    return out;
}

// A fault after some landing: the test acts on it once both phones have dumped that landing;
// the next shot goes into the fault, and each phone then waits to have been dropped (as whoLeft
// says) and to have come back.
struct Fault {
    int afterLanding = 0;  // 0: none
    const char* tovinSees = "iLeft";
    const char* murakSees = "iLeft";
};

// A whole duel, seen from one phone: Tovin's landings are the odd ones.
std::string duelScript(const GameRun& g, bool tovin, const Fault& fault) {
    ScriptBuilder s;
    if (tovin)
        createRoom(s, "Ana", 60);
    else
        joinFirstRoom(s, "Ravi", 60);
    const char* powers[] = {"tovinarrow3_pressed", "tovinarrow2_pressed", "tovinarrow1_pressed", nullptr};
    int tovinShots = 0;
    for (int landing = 1; landing <= kLandings; ++landing) {
        const bool tovinShoots = landing % 2 == 1;
        const bool mine = tovinShoots == tovin;
        const bool intoFault = fault.afterLanding != 0 && landing == fault.afterLanding + 1;
        const std::string after = tovinShoots ? "murakTurn true" : "tovinTurn true";
        if (mine) {
            s.wait(kVariables + (tovinShoots ? "tovinTurn true" : "murakTurn true"), 60);
            s.wait(kVariables + "mouseStatus 0", 60);
            if (tovinShoots && powers[tovinShots]) {
                s.at(std::string("press ") + powers[tovinShots]);
                s.wait("powerArrow_roomnet powerArrow_roomnet.whichButtonPressed Nil");
            }
            s.at(tovin ? kTovinShot : kMurakShot).wait(kVariables + after, 60);
        }
        if (intoFault) {
            s.wait(std::string("myRoomnetScript myRoomnetScript.whoLeft ") + (tovin ? fault.tovinSees : fault.murakSees), 60);
            s.wait(std::string("MessageText text \"") + kReconnectedText + "\"", 90);
        }
        if (!mine) s.wait(kVariables + after, 60);
        s.wait(kVariables + "mouseStatus 0", 60);
        if (tovinShoots) ++tovinShots;
        s.at("dump " + g.file("landing" + std::to_string(landing) + ".json"));
        if (landing == fault.afterLanding) s.at("dump " + g.file("ready.json")).idle(30);
    }
    s.wait("GameoverMenu visible").at("dump " + g.file("over.json"));
    // Tovin's phone leaves once the other has had time to fly the winning shot too.
    if (tovin)
        s.idle(180).at("press homeButtonPressed").wait("FrontPageController homePage.whereIam HomePage");
    else
        waitForTheOtherToLeave(s);
    return s.text();
}

// Two phones and the room server, each on a host of the lab, the server reached over TLS with a
// certificate for its address.
class OnlineLab : public ::testing::Test {
protected:
    void SetUp() override {
        lab = std::make_unique<NetLab>(std::vector<std::string>{"srv", "ana", "ravi"});
        if (!lab->made()) GTEST_SKIP() << lab->whyNot();
        cert = std::make_unique<TestCertificate>("rooms", lab->address("srv"));
        ASSERT_TRUE(cert->made()) << cert->error();
        startServer();
        ASSERT_TRUE(server->started());
        for (GameRun* g : {&ana, &ravi}) {
            g->setPrefix(lab->prefix(g == &ana ? "ana" : "ravi"));
            std::filesystem::create_directories(g->dataDir());
            std::ofstream(g->dataDir() + "/game-settings.json")
                << R"({"rooms.address": ")" << serverAddress() << R"(", "rooms.caFile": ")" << cert->cert()
                << R"(", "rooms.serverProgram": "/nonexistent", "ads.provider": "none"})";
        }
    }

    std::string serverAddress() const { return lab->address("srv") + ":5055"; }

    void startServer() {
        server = std::make_unique<ServerProcess>(
            std::vector<std::string>{"--listen", serverAddress(), "--cert", cert->cert(), "--key", cert->key()},
            words(lab->prefix("srv")));
    }

    void play(const Fault& fault) {
        ASSERT_TRUE(ana.start(duelScript(ana, true, fault), onlineArgs(ana, "7")));
        ASSERT_TRUE(ravi.start(duelScript(ravi, false, fault), onlineArgs(ravi, "8")));
    }

    void finish() {
        anaCode = ana.finish(kRunLimitSeconds);
        raviCode = ravi.finish(kRunLimitSeconds);
        EXPECT_EQ(anaCode, 0) << ana.output() << tailOfLog(ana);
        EXPECT_EQ(raviCode, 0) << ravi.output() << tailOfLog(ravi);
    }

    // Both phones saw the same duel after every landing, and at its end.
    void expectTheSameDuel() {
        for (int landing = 1; landing <= kLandings; ++landing) {
            const std::string name = "landing" + std::to_string(landing) + ".json";
            SCOPED_TRACE(name);
            const auto a = variables(ana.snapshot(name)), r = variables(ravi.snapshot(name));
            ASSERT_TRUE(a.is_object() && r.is_object());
            for (const char* f : {"tovinTurn", "murakTurn", "tovinPoint", "murakPoint", "tovinScore", "murakScore",
                                  "shotsLanded"})
                EXPECT_EQ(a[f], r[f]) << f;
            EXPECT_EQ(a["shotsLanded"], landing);
        }
        const auto a = variables(ana.snapshot("over.json")), r = variables(ravi.snapshot("over.json"));
        for (const auto* phone : {&a, &r})
            std::cout << (phone == &a ? "Tovin's phone" : "Murak's phone") << " at the game over: Tovin "
                      << (*phone)["tovinPoint"] << " points (score " << (*phone)["tovinScore"] << "), Murak "
                      << (*phone)["murakPoint"] << " points (score " << (*phone)["murakScore"] << ")\n";
        EXPECT_EQ(a["tovinPoint"], 10);
        EXPECT_EQ(r["tovinPoint"], 10);
        EXPECT_EQ(a["murakPoint"], r["murakPoint"]);
        EXPECT_EQ(a["tovinTournamentScore"], 1);
        EXPECT_EQ(r["tovinTournamentScore"], 1);
    }

    std::unique_ptr<NetLab> lab;
    std::unique_ptr<TestCertificate> cert;
    std::unique_ptr<ServerProcess> server;
    GameRun ana, ravi;
    int anaCode = -1, raviCode = -1;
};

}  // namespace

TEST_F(OnlineLab, AWholeDuelAt150msRoundTripWithTwoPercentLossAgreesOnEveryPoint) {
    for (const char* host : {"ana", "ravi"}) {
        ASSERT_TRUE(lab->delay(host, 75, 15));
        ASSERT_TRUE(lab->loss(host, 2));
    }
    play({});
    finish();
    expectTheSameDuel();
}

// Murak's phone is cut off for 10 s (longer than the server waits for a silent client) right
// after the second landing, and Tovin shoots into the cut: the landing reaches the server but
// not Murak's phone, which flies it when it is back.
TEST_F(OnlineLab, OnePhoneCutOffForTenSecondsRejoinsAndBothAgree) {
    play({2, "heLeft", "iLeft"});
    const bool ready = waitForFile(ana.file("ready.json"), 90) && waitForFile(ravi.file("ready.json"), 90);
    if (ready) {
        ASSERT_TRUE(lab->cut("ravi", true));
        std::this_thread::sleep_for(std::chrono::seconds(10));
        ASSERT_TRUE(lab->cut("ravi", false));
    }
    finish();
    ASSERT_TRUE(ready);
    expectTheSameDuel();
}

// The server stops for 10 s after Tovin's second shot: both phones drop at once, and Murak's
// shot, fired into the silence, lands only on his own phone until both are back.
TEST_F(OnlineLab, ServerFrozenForTenSecondsBothRejoinAndFinishTheSameDuel) {
    play({3, "iLeft", "iLeft"});
    const bool ready = waitForFile(ana.file("ready.json"), 90) && waitForFile(ravi.file("ready.json"), 90);
    if (ready) {
        ::kill(server->pid(), SIGSTOP);
        std::this_thread::sleep_for(std::chrono::seconds(10));
        ::kill(server->pid(), SIGCONT);
    }
    finish();
    ASSERT_TRUE(ready);
    expectTheSameDuel();
}

// The server dies and a new one starts at its address, knowing nothing of the room.
TEST_F(OnlineLab, ServerKilledAndReplacedBothPhonesAreToldTheDuelIsLost) {
    for (GameRun* g : {&ana, &ravi})
        ASSERT_TRUE(g->start(duelLostScript(*g, g == &ana, 60), onlineArgs(*g, g == &ana ? "7" : "8")));
    const bool inGame = waitForFile(ana.file("ingame.json"), 90) && waitForFile(ravi.file("ingame.json"), 90);
    if (inGame) {
        server->kill();
        startServer();
    }
    finish();
    ASSERT_TRUE(inGame);
    for (GameRun* g : {&ana, &ravi}) {
        const auto lost = g->snapshot("lost.json");
        EXPECT_EQ(GameRun::named(lost, "PlayerLeftPanel")["visible"], false);
        EXPECT_EQ(GameRun::field(lost, "myRoomnetScript", "myRoomnetScript", "disConnected"), 0);
    }
}

namespace {

const std::string kLanVariables = "hostnet_sendVariable hostnet_sendVariable.";
constexpr const char* kLanTovinShot = "down 11 289\nup 11 289";
constexpr const char* kLanMurakShot = "down 1056 289\nup 1056 289";
constexpr const char* kLanLeft = "MessageText text \"The other player has left the game.\"";

// The local-network duel on the lab: a whole duel to the game over, a restart, Murak's first
// shot of the next duel, then (the test cuts the link) what each phone shows, and later.
std::string lanScript(const GameRun& g, bool tovin) {
    ScriptBuilder s;
    s.at(std::string("type nameInputField ") + (tovin ? "Ana" : "Ravi"));
    s.at(tovin ? "press onStartServerButtonClick" : "press onClientButtonClick");
    s.wait("myHostnetScript myHostnetScript.whereIam inGame", 60);
    const char* powers[] = {"tovinarrow3_pressed", "tovinarrow2_pressed", "tovinarrow1_pressed", nullptr};
    int tovinShots = 0;
    for (int landing = 1; landing <= kLandings; ++landing) {
        const bool tovinShoots = landing % 2 == 1;
        const std::string after = kLanVariables + (tovinShoots ? "murakTurn true" : "tovinTurn true");
        if (tovinShoots == tovin) {
            s.wait(kLanVariables + (tovinShoots ? "tovinTurn true" : "murakTurn true")).wait(kLanVariables + "mouseStatus 0");
            if (tovinShoots && powers[tovinShots])
                s.at(std::string("press ") + powers[tovinShots])
                    .wait("hostnet_powerArrow hostnet_powerArrow.whichButtonPressed Nil");
            s.at(tovin ? kLanTovinShot : kLanMurakShot);
        }
        s.wait(after).wait(kLanVariables + "mouseStatus 0");
        if (tovinShoots) ++tovinShots;
        if (landing < kLandings) s.at("dump " + g.file("landing" + std::to_string(landing) + ".json"));
    }
    // The game over can last a single frame on the screen that replays the winning shot.
    s.wait("GameoverMenu visible").also("dump " + g.file("landing7.json"));
    if (tovin) s.idle(120).at("press restartButtonPressed");
    s.wait("GameoverMenu hidden").wait(kLanVariables + "murakTurn true").wait(kLanVariables + "mouseStatus 0");
    if (!tovin) s.at(kLanMurakShot);
    s.wait(kLanVariables + "tovinTurn true").wait(kLanVariables + "mouseStatus 0");
    s.at("dump " + g.file("landing8.json")).at("dump " + g.file("ready.json"));
    s.wait(kLanLeft, 30).at("dump " + g.file("left.json"));
    s.idle(480).at("dump " + g.file("later.json"));  // the link is back by now
    s.at("back").wait("myHostnetScript myHostnetScript.whereIam inQuitMenuInGame");
    s.at("back").wait("FrontPageController visible");
    return s.text();
}

nlohmann::json lanVariables(const nlohmann::json& snap) {
    const nlohmann::json o = GameRun::named(snap, "hostnet_sendVariable");
    return o.is_object() ? o["components"]["hostnet_sendVariable"] : nlohmann::json();
}

}  // namespace

// Two phones on one network find each other by a broadcast on the bridge, play a whole duel and
// start the next; then the link between them is cut for 5 s. Both notice within the silence
// they allow (set short here), and both end the duel the same way: the other player has left.
// When the link is back neither takes the other back, nor joins anything else.
TEST(LanLab, DiscoveryOnTheBridgeAWholeDuelThenAPartitionEndsTheDuelAlikeOnBoth) {
    NetLab lab({"ana", "ravi"});
    if (!lab.made()) GTEST_SKIP() << lab.whyNot();
    GameRun ana, ravi;
    for (GameRun* g : {&ana, &ravi}) {
        g->setPrefix(lab.prefix(g == &ana ? "ana" : "ravi"));
        std::filesystem::create_directories(g->dataDir());
        std::ofstream(g->dataDir() + "/game-settings.json")
            << R"({"lan.broadcastAddress": "10.213.0.255", "lan.broadcastIntervalMs": 200,)"
            << R"( "lan.silenceTimeoutMs": 3000, "lan.keepaliveIntervalMs": 500, "ads.provider": "none"})";
    }
    const std::string args = "--scene TvM_Hostnet --realtime --log ";
    ASSERT_TRUE(ana.start(lanScript(ana, true), args + "'" + ana.file("game.log") + "' --seed 3"));
    ASSERT_TRUE(ravi.start(lanScript(ravi, false), args + "'" + ravi.file("game.log") + "' --seed 4"));
    const bool ready = waitForFile(ana.file("ready.json"), 120) && waitForFile(ravi.file("ready.json"), 120);
    const auto cutAt = std::chrono::system_clock::now();
    if (ready) {
        ASSERT_TRUE(lab.cut("ravi", true));
        std::this_thread::sleep_for(std::chrono::seconds(5));
        ASSERT_TRUE(lab.cut("ravi", false));
    }
    const int anaCode = ana.finish(kRunLimitSeconds);
    const int raviCode = ravi.finish(kRunLimitSeconds);
    ASSERT_TRUE(ready) << ana.output() << ravi.output();
    EXPECT_EQ(anaCode, 0) << ana.output() << tailOfLog(ana);
    EXPECT_EQ(raviCode, 0) << ravi.output() << tailOfLog(ravi);
    // How long each phone took to say so (reported, not judged: timing is no test's business).
    for (GameRun* g : {&ana, &ravi}) {
        struct stat st {};
        if (::stat(g->file("left.json").c_str(), &st) != 0) continue;
        const auto written = std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec) +
                             std::chrono::nanoseconds(st.st_mtim.tv_nsec);
        std::cout << (g == &ana ? "host" : "second player") << " said the other had left "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(written - cutAt).count()
                  << " ms after the cut\n";
    }

    for (int landing = 1; landing <= kLandings + 1; ++landing) {
        const std::string name = "landing" + std::to_string(landing) + ".json";
        SCOPED_TRACE(name);
        const auto a = lanVariables(ana.snapshot(name)), r = lanVariables(ravi.snapshot(name));
        ASSERT_TRUE(a.is_object() && r.is_object());
        for (const char* f : {"tovinTurn", "murakTurn", "tovinPoint", "murakPoint", "tovinScore", "murakScore",
                              "shotsLanded", "tovinTournamentScore"})
            EXPECT_EQ(a[f], r[f]) << f;
    }
    EXPECT_EQ(lanVariables(ana.snapshot("landing7.json"))["tovinPoint"], 10);
    for (GameRun* g : {&ana, &ravi}) {
        SCOPED_TRACE(g == &ana ? "host" : "second player");
        const auto later = g->snapshot("later.json");
        EXPECT_EQ(GameRun::named(later, "MessageText")["text"], "The other player has left the game.");
        EXPECT_EQ(GameRun::field(later, "NetworkManager", "NetworkManager", "connectionsLost"), 1);
        EXPECT_EQ(GameRun::field(later, "NetworkDiscovery", "netDiscovery", "isServer"), false);
        EXPECT_EQ(GameRun::field(later, "NetworkDiscovery", "netDiscovery", "isClient"), false);
        EXPECT_EQ(lanVariables(later)["shotsLanded"], kLandings + 1);
        std::cout << (g == &ana ? "host" : "second player") << " after the partition: Tovin "
                  << lanVariables(later)["tovinPoint"] << " points, Murak " << lanVariables(later)["murakPoint"]
                  << " points, duels won " << lanVariables(later)["tovinTournamentScore"] << " to "
                  << lanVariables(later)["murakTournamentScore"] << "\n";
    }
}
