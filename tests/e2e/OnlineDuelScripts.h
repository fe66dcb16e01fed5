#pragma once
// Pieces of the scripts that two game processes play an online duel with, and of what the tests
// read back: the room settings of a run, making and joining the room, a shot of each archer that
// strikes the other (released at the top of its zone, far from the opponent: flat and at the
// highest speed, whatever the wind), and the ways the duel ends.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "tests/e2e/GameRun.h"
#include "tests/e2e/ScriptBuilder.h"

namespace tvm::onlinetest {

inline const std::string kVariables = "SendVariable SendVariable.";
constexpr const char* kTovinShot = "down 15 285\nup 15 285";
constexpr const char* kMurakShot = "down 1052 285\nup 1052 285";
constexpr const char* kReconnectedText = "Game successfully reconnected!";
constexpr const char* kDuelLostText =
    "Sorry! The duel was lost: the server restarted without its room. Create a room or join one to play again.";

/// The run's data folder gets settings that point the game at this server and start none itself.
inline void writeRoomSettings(GameRun& g, const std::string& address) {
    std::filesystem::create_directories(g.dataDir());
    std::ofstream(g.dataDir() + "/game-settings.json")
        << R"({"rooms.address": ")" << address << R"(", "rooms.serverProgram": "/nonexistent", "ads.provider": "none"})";
}

/// The command line of an online run, paced to the wall clock, with its log in the run's folder.
inline std::string onlineArgs(const GameRun& g, const std::string& seed) {
    return "--realtime --scene TvM_Roomnet --seed " + seed + " --log '" + g.file("game.log") + "'";
}

/// The end of a run's log, for a failure's message.
inline std::string tailOfLog(const GameRun& g) {
    std::ifstream in(g.file("game.log"));
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return "\n--- log ---\n" + (all.size() > 4000 ? all.substr(all.size() - 4000) : all);
}

/// The message layer's fields in a snapshot.
inline nlohmann::json variables(const nlohmann::json& snap) {
    const nlohmann::json o = GameRun::named(snap, "SendVariable");
    return o.is_object() ? o["components"]["SendVariable"] : nlohmann::json();
}

inline void createRoom(ScriptBuilder& s, const std::string& name, int withinSeconds = 30) {
    s.at("type nameInputField " + name).at("press onClick_ConnectToRoomnet");
    s.wait("Panel_RoomnetLobby visible", withinSeconds).at("press OnClick_CreateRoom");
    s.wait("myRoomnetScript myRoomnetScript.whereIam inGame", withinSeconds * 2);
}

inline void joinFirstRoom(ScriptBuilder& s, const std::string& name, int withinSeconds = 30) {
    s.at("type nameInputField " + name).at("press onClick_ConnectToRoomnet");
    s.wait("\"roomNameButton (copy)\" visible", withinSeconds * 2).at("click roomNameButton (copy)");
    s.wait("myRoomnetScript myRoomnetScript.whereIam inGame", withinSeconds);
}

/// Tovin's shot in his turn, once the last shot has ended; over when it has landed here.
inline void tovinShoots(ScriptBuilder& s, int withinSeconds = 30) {
    s.wait(kVariables + "tovinTurn true", withinSeconds).wait(kVariables + "mouseStatus 0", withinSeconds);
    s.at(kTovinShot).wait(kVariables + "murakTurn true", withinSeconds);
}

inline void murakShoots(ScriptBuilder& s, int withinSeconds = 30) {
    s.wait(kVariables + "murakTurn true", withinSeconds).wait(kVariables + "mouseStatus 0", withinSeconds);
    s.at(kMurakShot).wait(kVariables + "tovinTurn true", withinSeconds);
}

/// Waits up to this many seconds for a file to exist (a run has reached the point that writes it).
inline bool waitForFile(const std::string& path, int seconds) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return std::filesystem::exists(path);
}

/// One phone of a duel that the server loses: into the duel (dumping "ingame.json"), back in the
/// lobby saying why (a while later, "lost.json", once the room list has come), then home.
inline std::string duelLostScript(const GameRun& g, bool tovin, int withinSeconds) {
    ScriptBuilder s;
    if (tovin)
        createRoom(s, "Ana", withinSeconds);
    else
        joinFirstRoom(s, "Ravi", withinSeconds);
    s.wait(kVariables + "mouseStatus 0").at("dump " + g.file("ingame.json"));
    s.wait("Panel_RoomnetLobby visible", withinSeconds * 2);
    s.wait(std::string("MessageText text \"") + kDuelLostText + "\"", 10);
    s.idle(30).at("dump " + g.file("lost.json"));
    s.at("press button_quit").at("press button_quit_yes");
    s.wait("FrontPageController homePage.whereIam HomePage");
    return s.text();
}

/// Quits the duel through its quit question, to the front page (once no message covers it).
inline void leaveFromTheDuel(ScriptBuilder& s) {
    s.wait("MessageBox hidden").at("press quitButtonPressed").at("press quit_yes_Pressed");
    s.wait("FrontPageController homePage.whereIam HomePage");
}

/// Waits for the other player to leave, then goes home from the player-left panel.
inline void waitForTheOtherToLeave(ScriptBuilder& s, int withinSeconds = 60) {
    s.wait("PlayerLeftPanel visible", withinSeconds).at("press button_leftRoom_home");
    s.wait("FrontPageController homePage.whereIam HomePage");
}

}  // namespace tvm::onlinetest
