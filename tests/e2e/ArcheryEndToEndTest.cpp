// Whole archery games through the built program: a player opens Archery from the front page,
// shoots every arrow at the rising devils, reaches the game over with the score stored as the
// high score, restarts, and plays a second game that scores less, which leaves the high score.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/GameRun.h"

using namespace tvm;

namespace {

// Each shot has landed long before the next: the slowest of these release points flies under
// two seconds. Bonus arrows may come, so each game shoots more than enough (shots after its end do
// nothing) and the script waits for its game over.
constexpr int kShots = 80;
// The first game: every arrow a short steep lob into the river, through the rising devils, where
// they crowd.
constexpr int kLobFrames = 120;
constexpr int kFirstShot = 30;
constexpr int kGameOver = kFirstShot + kShots * kLobFrames;
// The second game: flat and rising shots that cross the river above most of them, and score less.
constexpr int kSecondStart = kGameOver + 10;
constexpr int kSecondShotFrames = 150;
constexpr int kSecondEnd = kSecondStart + 30 + kShots * kSecondShotFrames + 60;

std::string at(int frame, const std::string& event) { return "at " + std::to_string(frame) + " " + event + "\n"; }

std::string archeryScript(const GameRun& g) {
    std::string s = at(2, "press buttonArcheryMenu") + at(4, "press Arch_start");
    for (int i = 0; i < kShots; ++i) {
        const int f = kFirstShot + i * kLobFrames;
        s += at(f, "down 205 15") + at(f + 1, "up 205 15");
        if (i == 0) s += at(f + 2, "dump " + g.file("first.json"));
    }
    const std::string over = "wait QuitPauseGameover QuitPauseGameover.whereIam inGameOverPanel within 300";
    s += at(kGameOver, over) + at(kGameOver, "dump " + g.file("over.json")) +
         at(kGameOver, "screenshot " + g.file("over.png"));
    s += at(kGameOver + 2, "press restartButtonPressed") + at(kSecondStart, "dump " + g.file("restart.json"));
    const int points[][2] = {{30, 285}, {60, 250}, {45, 265}, {80, 220}, {30, 270}, {100, 180}};
    for (int i = 0; i < kShots; ++i) {
        const int f = kSecondStart + 30 + i * kSecondShotFrames;
        const std::string xy = std::to_string(points[i % 6][0]) + " " + std::to_string(points[i % 6][1]);
        s += at(f, "down " + xy) + at(f + 1, "up " + xy);
    }
    s += at(kSecondEnd, over) + at(kSecondEnd, "dump " + g.file("second.json"));
    return s;
}

nlohmann::json fields(const nlohmann::json& snap, const std::string& path, const std::string& component) {
    const nlohmann::json o = GameRun::object(snap, path);
    if (o.is_null() || !o.contains("components") || !o["components"].contains(component)) return nullptr;
    return o["components"][component];
}

std::string label(const nlohmann::json& snap, const std::string& path) {
    const nlohmann::json o = GameRun::object(snap, path);
    return o.is_null() || !o.contains("text") ? "<no " + path + ">" : o["text"].get<std::string>();
}

TEST(ArcheryEndToEnd, AllTwentyFiveArrowsToTheGameOverAndTheHighScoreKept) {
    GameRun g;
    const int code =
        g.headless(archeryScript(g), "--frames " + std::to_string(kSecondEnd) + " --dt 0.0166666667 --seed 11");
    ASSERT_EQ(code, 0) << g.output();

    const nlohmann::json first = g.snapshot("first.json");
    ASSERT_FALSE(first.is_null());
    EXPECT_EQ(first["scene"], "Archery") << "opened from the front page";
    EXPECT_EQ(fields(first, "Archery", "Archery")["no_of_arrow"], 24);
    EXPECT_EQ(fields(first, "Archery", "Archery")["tovinshoot"], true);

    const nlohmann::json over = g.snapshot("over.json");
    ASSERT_FALSE(over.is_null());
    EXPECT_EQ(fields(over, "Archery", "Archery")["no_of_arrow"], 0);
    EXPECT_EQ(fields(over, "Archery", "Archery")["tovinshoot"], false);
    const nlohmann::json pause = fields(over, "QuitPauseGameover", "QuitPauseGameover");
    EXPECT_EQ(pause["whereIam"], "inGameOverPanel");
    EXPECT_EQ(pause["isPaused"], true);
    const std::string panel = "ArcheryCanvas/GameoverMenu";
    EXPECT_EQ(GameRun::object(over, panel)["visible"], true);
    const std::string score = label(over, "ArcheryCanvas/ArcheryHud/ScoreBar/TovinScore");
    ASSERT_GT(std::stoi(score), 0) << "the arrows killed devils";
    EXPECT_EQ(label(over, panel + "/Text_score"), score);
    EXPECT_EQ(label(over, panel + "/Text_highScore"), score);
    EXPECT_EQ(over["settings"]["Arch_highScore"], std::stoi(score));
    EXPECT_EQ(g.pngSize("over.png"), (std::pair<int, int>{1067, 600}));

    const nlohmann::json restart = g.snapshot("restart.json");
    ASSERT_FALSE(restart.is_null());
    EXPECT_EQ(fields(restart, "Archery", "Archery")["no_of_arrow"], 25);
    EXPECT_EQ(label(restart, "ArcheryCanvas/ArcheryHud/ScoreBar/TovinScore"), "0");
    EXPECT_EQ(GameRun::object(restart, panel)["visible"], false);

    const nlohmann::json second = g.snapshot("second.json");
    ASSERT_FALSE(second.is_null());
    EXPECT_EQ(fields(second, "QuitPauseGameover", "QuitPauseGameover")["whereIam"], "inGameOverPanel");
    const std::string secondScore = label(second, panel + "/Text_score");
    ASSERT_LT(std::stoi(secondScore), std::stoi(score)) << "the second game must score less for this case";
    EXPECT_EQ(label(second, "ArcheryCanvas/ArcheryHud/ScoreBar/TovinScore"), secondScore);
    EXPECT_EQ(label(second, panel + "/Text_highScore"), score);
    EXPECT_EQ(second["settings"]["Arch_highScore"], std::stoi(score)) << "a lower score leaves the high score";
}

}  // namespace
