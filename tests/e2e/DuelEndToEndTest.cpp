// A whole duel through the built program: a human plays Tovin against the expert computer, with
// the wind off, and shoots with each power arrow in turn and then a normal arrow from the release
// point that mirrors the expert's own shot for its target row 100. Tovin shoots first, so his four
// hits (4 + 3 + 2 + 1 points) end the duel before Murak's three shots can take ten points.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
    const int code = g.headless(duelScript(g), "--scene TovinVsMurak --frames " + std::to_string(kEndFrame + 8) +
                                                   " --dt 0.0166666667 --seed 5");
    ASSERT_EQ(g.output().find("no scene named \"TovinVsMurak\""), std::string::npos)
        << "the program has lost the duel scene:\n"
        << g.output();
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

// 16-bit samples of a file from byte `skip` on, every `stride`-th one: a channel of a raw
// recording, or a sound's WAV data.
std::vector<double> samples16(const std::string& path, std::size_t skip, std::size_t stride) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<double> out;
    for (std::size_t i = skip; i + 1 < b.size(); i += 2 * stride)
        out.push_back(std::int16_t(std::uint16_t(std::uint8_t(b[i])) | std::uint16_t(std::uint8_t(b[i + 1])) << 8));
    return out;
}

// How often the recording holds the start of the sound: places whose normalised correlation with
// the sound's first samples is all but 1 (a copy; the string's later periods come near, not that
// near).
int startsOf(const std::vector<double>& recording, const std::vector<double>& sound) {
    constexpr std::size_t kWindow = 400;  // shorter than one frame, so a restart every frame shows too
    std::size_t first = 0;
    while (first < sound.size() && sound[first] == 0) ++first;
    if (sound.size() < first + kWindow) return -1;
    double soundEnergy = 0;
    for (std::size_t i = 0; i < kWindow; ++i) soundEnergy += sound[first + i] * sound[first + i];
    int starts = 0;
    std::size_t last = 0;
    for (std::size_t p = 0; p + kWindow < recording.size(); ++p) {
        double dot = 0, energy = 0;
        for (std::size_t i = 0; i < kWindow; ++i) {
            dot += recording[p + i] * sound[first + i];
            energy += recording[p + i] * recording[p + i];
        }
        if (energy > 0 && dot / std::sqrt(energy * soundEnergy) > 0.995) {
            if (starts == 0 || p > last + kWindow) ++starts;
            last = p;
        }
    }
    return starts;
}

// In a real window with a real sound device (SDL's file-writing one), one shot's release is heard
// once, not restarted in every frame of the flight.
TEST(DuelEndToEnd, OneShotSoundsOneReleaseThroughTheSoundDevice) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    GameRun g;
    {
        auto store = SqliteSettingsStore::open(g.file("data"));
        store->transaction([&] {
            store->write("isSoundOn", 1);
            store->write("isWindOn", 0);
            store->write("isDoublePlayer", 0);
            store->write("isAlreadyOpen", 3);
        });
    }
    const std::string script = g.script("shot.txt", "at 20 down 108 100\nat 22 up 108 100\n");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    // The desktop's own libraries behind a window (its message bus, the GL driver) keep a few
    // allocations to the end; under the leak checker they would fail an otherwise clean run.
    ::setenv("TVM_RUN_PREFIX",
             "env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24'", 1);
    const int code = g.run("--scene TovinVsMurak --data-dir '" + g.file("data") + "' --script '" + script +
                           "' --frames 110 --seed 5");
    ::unsetenv("TVM_RUN_PREFIX");
    ::unsetenv("SDL_AUDIODRIVER");
    if (g.output().find("no scene named \"TovinVsMurak\"") != std::string::npos)
        GTEST_SKIP() << "this build of the program does not have the duel scene";
    ASSERT_EQ(code, 0) << g.output();
    // The device plays 16-bit stereo; the left channel carries the mono sounds unchanged.
    const auto left = samples16(g.file("audio.raw"), 0, 2);
    ASSERT_GT(left.size(), 44100u) << "the sound device wrote less than a second";
    const auto twang = samples16(std::string(TVM_ASSET_DIR) + "/sounds/arrow_cast.wav", 44, 1);
    EXPECT_EQ(startsOf(left, twang), 1);
}

}  // namespace
