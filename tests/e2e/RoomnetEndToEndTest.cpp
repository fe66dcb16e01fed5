// Two game processes play an online duel against each other through a real room server, all on
// loopback, each headless in real time and driven by its script, waiting with time limits for what
// the other does: connect, create, list, join, a whole duel with power arrows to the game over, a
// pause seen on the other side, a restart, one process's connection dropped and rejoined, and
// both leaving to the front page.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/GameRun.h"
#include "tests/rooms/ServerProcess.h"

using namespace tvm;
using rooms::test::ServerProcess;

namespace {

// Releases at the top of each zone far from the opponent: a flat shot at the highest speed,
// whatever the wind, that strikes the other archer.
constexpr const char* kTovinShot = "15 285";
constexpr const char* kMurakShot = "1052 285";

// Ana makes the room and plays Tovin: four hits, three of them power arrows, win the first duel.
std::string anaScript(const std::string& dir) {
    std::string s = R"(
at 1 type nameInputField Ana
at 2 press onClick_ConnectToRoomnet
at 3 wait Panel_RoomnetLobby visible within 30
at 4 press OnClick_CreateRoom
at 5 wait myRoomnetScript myRoomnetScript.whereIam inGame within 30
)";
    int f = 10;
    const char* powers[] = {"tovinarrow3_pressed", "tovinarrow2_pressed", "tovinarrow1_pressed", nullptr};
    for (int shot = 0; shot < 4; ++shot) {
        s += "at " + std::to_string(f) + " wait SendVariable SendVariable.tovinTurn true within 30\n";
        s += "at " + std::to_string(f + 1) + " wait SendVariable SendVariable.mouseStatus 0 within 30\n";
        if (powers[shot]) s += "at " + std::to_string(f + 2) + " press " + powers[shot] + "\n";
        s += "at " + std::to_string(f + 4) + " down " + kTovinShot + "\n";
        s += "at " + std::to_string(f + 6) + " up " + kTovinShot + "\n";
        s += "at " + std::to_string(f + 7) + " wait SendVariable SendVariable.mouseStatus 0 within 30\n";
        if (shot == 0) {
            s += "at " + std::to_string(f + 8) + " dump " + dir + "/ana-shot1.json\n";
            // Once the other phone has replayed the shot, a pause it must see, held long enough
            // for it to look.
            s += "at " + std::to_string(f + 128) + " press pauseButtonPressed\n";
            s += "at " + std::to_string(f + 308) + " press resumeButtonPressed\n";
            f += 310;
        }
        f += 20;
    }
    s += "at " + std::to_string(f) + " wait GameoverMenu visible within 30\n";
    s += "at " + std::to_string(f + 1) + " dump " + dir + "/ana-gameover.json\n";
    s += "at " + std::to_string(f + 2) + " press restartButtonPressed\n";
    s += "at " + std::to_string(f + 3) + " wait myRoomnetScript myRoomnetScript.whereIam inGame within 30\n";
    // The other process drops out after the restart and comes back.
    s += "at " + std::to_string(f + 4) + " wait myRoomnetScript myRoomnetScript.whoLeft heLeft within 60\n";
    s += "at " + std::to_string(f + 5) + " wait MessageText text \"Game successfully reconnected!\" within 60\n";
    s += "at " + std::to_string(f + 6) + " dump " + dir + "/ana-reconnected.json\n";
    s += "at " + std::to_string(f + 100) + " press quitButtonPressed\n";
    s += "at " + std::to_string(f + 102) + " press quit_yes_Pressed\n";
    s += "at " + std::to_string(f + 104) + " wait FrontPageController homePage.whereIam HomePage within 30\n";
    return s;
}

// Ravi joins from his list and plays Murak; after the restart he shoots first, and his
// connection is cut while he waits for the other player's move.
std::string raviScript(const std::string& dir) {
    std::string s = R"S(
at 1 type nameInputField Ravi
at 2 press onClick_ConnectToRoomnet
at 3 wait "roomNameButton (copy)" visible within 30
at 4 click roomNameButton (copy)
at 5 wait myRoomnetScript myRoomnetScript.whereIam inGame within 30
at 6 wait SendVariable SendVariable.murakTurn true within 30
at 7 wait SendVariable SendVariable.mouseStatus 0 within 30
)S";
    s += "at 8 dump " + dir + "/ravi-shot1.json\n";
    s += "at 9 wait PausedPanel visible within 30\n";
    s += "at 10 dump " + dir + "/ravi-paused.json\n";
    s += "at 11 wait PausedPanel hidden within 30\n";
    int f = 20;
    for (int shot = 0; shot < 3; ++shot) {
        s += "at " + std::to_string(f) + " wait SendVariable SendVariable.murakTurn true within 30\n";
        s += "at " + std::to_string(f + 1) + " wait SendVariable SendVariable.mouseStatus 0 within 30\n";
        s += "at " + std::to_string(f + 4) + " down " + kMurakShot + "\n";
        s += "at " + std::to_string(f + 6) + " up " + kMurakShot + "\n";
        s += "at " + std::to_string(f + 7) + " wait SendVariable SendVariable.tovinTurn true within 30\n";
        f += 20;
    }
    s += "at " + std::to_string(f) + " wait GameoverMenu visible within 30\n";
    s += "at " + std::to_string(f + 1) + " dump " + dir + "/ravi-gameover.json\n";
    s += "at " + std::to_string(f + 2) + " wait myRoomnetScript myRoomnetScript.whereIam inGame within 30\n";
    s += "at " + std::to_string(f + 3) + " dump " + dir + "/ravi-restarted.json\n";
    s += "at " + std::to_string(f + 4) + " wait myRoomnetScript myRoomnetScript.whoLeft iLeft within 60\n";
    s += "at " + std::to_string(f + 5) + " wait MessageText text \"Game successfully reconnected!\" within 60\n";
    s += "at " + std::to_string(f + 6) + " dump " + dir + "/ravi-reconnected.json\n";
    s += "at " + std::to_string(f + 7) + " wait PlayerLeftPanel visible within 60\n";
    s += "at " + std::to_string(f + 10) + " press button_leftRoom_home\n";
    s += "at " + std::to_string(f + 12) + " wait FrontPageController homePage.whereIam HomePage within 30\n";
    return s;
}

nlohmann::json read(const std::string& path) {
    std::ifstream in(path);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

nlohmann::json component(const nlohmann::json& snap, const std::string& object, const std::string& kind) {
    const nlohmann::json o = GameRun::object(snap, object);
    return o.is_object() ? o["components"][kind] : nlohmann::json();
}

std::string text(const nlohmann::json& snap, const std::string& path) {
    const nlohmann::json o = GameRun::object(snap, path);
    return o.is_object() && o.contains("text") ? o["text"].get<std::string>() : std::string();
}

}  // namespace

TEST(RoomnetEndToEnd, TwoProcessesPlayAWholeOnlineDuelThroughARealServer) {
    ServerProcess server({"--heartbeat-ms", "250", "--dead-after-ms", "1500"});
    ASSERT_TRUE(server.started());
    GameRun runs;
    const std::string dir = runs.dir();
    for (const char* who : {"ana", "ravi"}) {
        std::filesystem::create_directories(dir + "/" + who);
        std::ofstream(dir + "/" + who + "/game-settings.json")
            << R"({"rooms.address": ")" << server.address()
            << R"(", "rooms.serverProgram": "/nonexistent", "ads.provider": "none"})";
    }
    auto start = [&](const std::string& who, const std::string& script, const std::string& seed) {
        return rooms::test::spawnProgram(
            TVM_GAME_BINARY,
            {"--headless", "--realtime", "--scene", "TvM_Roomnet", "--seed", seed, "--data-dir", dir + "/" + who,
             "--script", runs.script(who + ".txt", script), "--log", dir + "/" + who + ".log"});
    };
    const pid_t ana = start("ana", anaScript(dir), "7");
    ASSERT_GT(ana, 0);
    const pid_t ravi = start("ravi", raviScript(dir), "8");
    ASSERT_GT(ravi, 0);

    // Cut Ravi's connection once the second duel has begun: frozen past the server's limit, the
    // server drops him, and when he runs again his client finds its connection gone.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(50);
    while (!std::filesystem::exists(dir + "/ravi-restarted.json") && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const bool restarted = std::filesystem::exists(dir + "/ravi-restarted.json");
    if (restarted) {
        ::kill(ravi, SIGSTOP);
        std::this_thread::sleep_for(std::chrono::milliseconds(3000));
        ::kill(ravi, SIGCONT);
    }
    const int anaStatus = rooms::test::waitExit(ana, 60000);
    const int raviStatus = rooms::test::waitExit(ravi, 60000);
    for (pid_t p : {ana, ravi})
        if (::kill(p, 0) == 0) {
            ::kill(p, SIGKILL);
            rooms::test::waitExit(p, 5000);
        }
    auto logOf = [&](const char* who) {
        std::ifstream in(dir + "/" + who + ".log");
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return all.size() > 3000 ? all.substr(all.size() - 3000) : all;
    };
    ASSERT_TRUE(restarted) << logOf("ravi");
    ASSERT_TRUE(WIFEXITED(anaStatus) && WEXITSTATUS(anaStatus) == 0) << logOf("ana");
    ASSERT_TRUE(WIFEXITED(raviStatus) && WEXITSTATUS(raviStatus) == 0) << logOf("ravi");

    // The first shot: Ravi's replayed arrow ended where Ana's struck, with the same points.
    const auto anaShot = read(dir + "/ana-shot1.json"), raviShot = read(dir + "/ravi-shot1.json");
    for (int i : {0, 1})
        EXPECT_NEAR(GameRun::object(raviShot, "Blood")["position"][i].get<double>(),
                    GameRun::object(anaShot, "Blood")["position"][i].get<double>(), 1e-3);
    EXPECT_EQ(component(anaShot, "SendVariable", "SendVariable")["tovinPoint"], 4) << "a power arrow's hit";
    EXPECT_EQ(component(raviShot, "SendVariable", "SendVariable")["tovinPoint"], 4);
    EXPECT_EQ(text(raviShot, "DuelCanvas/tovinHud/TovinScore"), text(anaShot, "DuelCanvas/tovinHud/TovinScore"));
    // Ana's pause, seen by Ravi.
    EXPECT_EQ(text(read(dir + "/ravi-paused.json"), "DuelCanvas/PausedPanel/PausedPanel_Frame/PausePanelText") +
                  text(read(dir + "/ravi-paused.json"), "DuelCanvas/PausedPanel/PausePanelText"),
              "Ana has paused the game. Please wait or you can leave.");
    // The game over on both, with both names and the duels won.
    for (const char* file : {"/ana-gameover.json", "/ravi-gameover.json"}) {
        SCOPED_TRACE(file);
        const auto over = read(dir + file);
        EXPECT_EQ(text(over, "DuelCanvas/GameoverMenu/Text_whoWins"), "Ana won!");
        EXPECT_EQ(text(over, "DuelCanvas/GameoverMenu/player1Name"), "Ana");
        EXPECT_EQ(text(over, "DuelCanvas/GameoverMenu/player2Name"), "Ravi");
        EXPECT_EQ(text(over, "DuelCanvas/GameoverMenu/Text_player1Tournament_score"), "1");
        EXPECT_EQ(text(over, "DuelCanvas/GameoverMenu/Text_player2Tournament_score"), "0");
    }
    // After the restart Murak shoots first; after the rejoin both agree on it and on the scores.
    const auto a = component(read(dir + "/ana-reconnected.json"), "SendVariable", "SendVariable");
    const auto r = component(read(dir + "/ravi-reconnected.json"), "SendVariable", "SendVariable");
    for (const char* field :
         {"tovinTurn", "murakTurn", "tovinPoint", "murakPoint", "tovinScore", "murakScore", "tovinTournamentScore"})
        EXPECT_EQ(a[field], r[field]) << field;
    EXPECT_EQ(a["murakTurn"], true);
    EXPECT_EQ(a["tovinTournamentScore"], 1);
}
