// A whole duel through the built program: a human plays Tovin against the expert computer, with
// the wind off, and shoots with each power arrow in turn and then a normal arrow from the release
// point that mirrors the expert's own shot for its target row 100. Tovin shoots first, so his four
// hits (4 + 3 + 2 + 1 points) end the duel before Murak's three shots can take ten points.

#include <gtest/gtest.h>

#include <string>

#include "platform/settings/SqliteSettingsStore.h"
#include "tests/e2e/GameRun.h"

using namespace tvm;

namespace {

// Each of Tovin's turns starts at most eight seconds after the last: his flight, then the
// computer's lowering, drawing and flight.
constexpr int kRoundFrames = 480;
constexpr int kEndFrame = 4 * kRoundFrames;

std::string duelScript(const GameRun& g) {
    std::string s;
    const char* powers[] = {"tovinarrow3_pressed", "tovinarrow2_pressed", "tovinarrow1_pressed", nullptr};
    for (int round = 0; round < 4; ++round) {
        const int f = 2 + round * kRoundFrames;
        if (powers[round]) s += "at " + std::to_string(f) + " press " + powers[round] + "\n";
        s += "at " + std::to_string(f + 1) + " down 108 100\n";
        s += "at " + std::to_string(f + 2) + " up 108 100\n";
        s += "at " + std::to_string(f + kRoundFrames - 12) + " dump " +
             g.file("round" + std::to_string(round) + ".json") + "\n";
    }
    s += "at " + std::to_string(kEndFrame) + " dump " + g.file("end.json") + "\n";
    s += "at " + std::to_string(kEndFrame) + " screenshot " + g.file("end.png") + "\n";
    // From the game-over panel back to the front page, which counts a start.
    s += "at " + std::to_string(kEndFrame + 5) + " press homeButtonPressed\n";
    s += "at " + std::to_string(kEndFrame + 8) + " dump " + g.file("home.json") + "\n";
    return s;
}

nlohmann::json fields(const nlohmann::json& snap, const std::string& path, const std::string& component) {
    const nlohmann::json o = GameRun::object(snap, path);
    if (o.is_null() || !o.contains("components") || !o["components"].contains(component)) return nullptr;
    return o["components"][component];
}

TEST(DuelEndToEnd, HumanBeatsTheExpertComputer) {
    GameRun g;
    // The player chose the expert, no wind and sound on before launching the duel.
    {
        auto store = SqliteSettingsStore::open(g.file("data"));
        store->transaction([&] {
            store->write("isSoundOn", 1);
            store->write("isWindOn", 0);
            store->write("isForBeginner", 0);
            store->write("isDoublePlayer", 0);
            store->write("Current_scene", 0);
            store->write("isAlreadyOpen", 3);  // the rate prompt is not due yet
        });
    }
    const int code = g.headless(
        duelScript(g), "--scene TovinVsMurak --frames " + std::to_string(kEndFrame + 8) + " --dt 0.0166666667 --seed 5");
    if (g.output().find("no scene named \"TovinVsMurak\"") != std::string::npos)
        GTEST_SKIP() << "this build of the program does not have the duel scene";
    ASSERT_EQ(code, 0) << g.output();

    // Every round ends on Tovin's turn with one more hit of his counted.
    const int points[] = {4, 7, 9};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const nlohmann::json snap = g.snapshot("round" + std::to_string(round) + ".json");
        ASSERT_FALSE(snap.is_null());
        EXPECT_EQ(fields(snap, "tovinarrow", "tovinArrowScript")["tovinPoint"], points[round]);
        EXPECT_EQ(fields(snap, "tovinarrow", "tovinArrowScript")["consecutiveHit_tovin"], round + 1);
        EXPECT_EQ(fields(snap, "TovinVsMurak", "TovinVsMurak")["tovinTurn"], true);
        EXPECT_EQ(fields(snap, "QuitAndPause", "QuitAndPause")["isPaused"], false);
        EXPECT_LT(fields(snap, "murakarrow", "murakArrwoScript")["murakPoint"].get<int>(), 10);
    }

    const nlohmann::json end = g.snapshot("end.json");
    ASSERT_FALSE(end.is_null());
    const nlohmann::json pause = fields(end, "QuitAndPause", "QuitAndPause");
    EXPECT_EQ(pause["whoWin"], "Player1 win");
    EXPECT_EQ(pause["isPaused"], true);
    EXPECT_EQ(pause["whereIam"], "inGameOverPanel");
    const nlohmann::json tovin = fields(end, "tovinarrow", "tovinArrowScript");
    EXPECT_EQ(tovin["tovinPoint"], 10);
    // 625 + 125 + 25 + 5 for the hits, 5 + 15 + 30 for the 2nd, 3rd and 4th in a row.
    EXPECT_EQ(tovin["tovinScore"], 830);
    EXPECT_LT(fields(end, "murakarrow", "murakArrwoScript")["murakPoint"].get<int>(), 10);

    EXPECT_EQ(GameRun::object(end, "DuelCanvas/GameoverMenu")["visible"], true);
    EXPECT_EQ(GameRun::object(end, "DuelCanvas/GameoverMenu/Text_whoWins")["text"], "Player1 win");
    EXPECT_EQ(GameRun::object(end, "DuelCanvas/GameoverMenu/Text_player1_score")["text"], "830");
    EXPECT_EQ(GameRun::object(end, "DuelCanvas/GameoverMenu/Text_player2_score")["text"],
              GameRun::object(end, "DuelCanvas/murakHud/MurakScore")["text"]);
    EXPECT_EQ(GameRun::object(end, "DuelCanvas/murakHud/lifebar_murak")["scale"][0], 0);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(GameRun::object(end, "DuelCanvas/tovinarrowbutton" + std::to_string(i))["visible"], false) << i;
    EXPECT_EQ(g.pngSize("end.png"), (std::pair<int, int>{1067, 600}));
    EXPECT_EQ(GameRun::object(end, "DuelCanvas/Panel_RateGame")["visible"], false);

    const nlohmann::json home = g.snapshot("home.json");
    ASSERT_FALSE(home.is_null());
    EXPECT_EQ(home["scene"], "FrontPage");
    EXPECT_EQ(home["settings"]["isAlreadyOpen"], 4);
    EXPECT_EQ(fields(home, "FrontPageController", "homePage")["whereIam"], "HomePage");
}

}  // namespace
