// The player's data through the built program: several games on one data folder keep every
// purchase and see each other's coins; a read-only data folder is read the same in a window and
// headless, and the player is told that nothing will be saved.

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/settings/SqliteSettingsStore.h"
#include "tests/e2e/GameRun.h"
#include "tests/platform/settings/SmallDisk.h"

using namespace tvm;

namespace {

// The expected balances come from these two, so kPrice has to equal what each item in kPurchases
// costs in the game. Two games leave 5000 - 2 * 500 = 4000 and four leave 3000.
constexpr int kCoins = 5000;
constexpr int kPrice = 500;

// The first three fields are names the script presses or clicks; key and level are what the store
// must hold once the purchase is kept.
struct Purchase {
    const char* store;
    const char* item;
    const char* back;
    const char* key;
    int level;
};

// Game i buys entry i, and each entry has its own key, so an undone purchase shows up under that
// game's number. A suite value above 4 would index past the end.
const Purchase kPurchases[] = {
    {"Weapon_store_button", "But_wep1_2", "back_from_weaponStore", "Free_weapon1", 2},
    {"Theme_store_button", "\"ButtonTheme (3)\"", "back_from_themeStore", "Theme3", 1},
    {"Weapon_store_button", "But_wep2_2", "back_from_weaponStore", "Free_weapon2", 2},
    {"Weapon_store_button", "But_wep3_2", "back_from_weaponStore", "Free_weapon3", 2},
};

// One player: buys an item, plays archery and goes back to the front page (whose keep-list reset
// once undid the other windows' purchases), then waits until the coins shown are what every
// window's purchases leave.
std::string playerScript(const Purchase& p, int leftCoins, const std::string& dump) {
    // The dump follows the wait, so the snapshot is taken only once the label shows leftCoins.
    return "at 2 press buttonArcheryMenu\n"
           "at 3 press " + std::string(p.store) + "\n"
           "at 5 click " + p.item + "\n"
           "at 6 press " + p.back + "\n"
           "at 7 press Arch_start\n"
           "at 12 press pauseButtonPressed\n"
           "at 13 press homeButtonPressed\n"
           "at 16 press buttonArcheryMenu\n"
           "at 17 wait ArcheryMenuCoin text " + std::to_string(leftCoins) + " within 20\n"
           "at 18 dump " + dump + "\n";
}

class SharedDataFolder : public ::testing::TestWithParam<int> {};

TEST_P(SharedDataFolder, EveryWindowKeepsItsPurchaseAndSeesTheOthers) {
    const int games = GetParam();
    GameRun first;
    // This run is never started; it only provides the folder that the games share.
    const std::string data = first.file("data");
    {
        // The inner block ends this store's life before any game opens the folder. The 3 is the
        // base for the count of front-page starts checked at the end.
        auto store = SqliteSettingsStore::open(data);
        store->write("isAlreadyOpen", 3);
        store->write("myCoin", kCoins);
    }
    std::vector<std::unique_ptr<GameRun>> runs;
    const int left = kCoins - games * kPrice;
    for (int i = 0; i < games; ++i) {
        auto run = std::make_unique<GameRun>();
        run->useDataDir(data);
        // Every game must be started before any is finished: each waits for the balance that all
        // purchases leave, so the first of two games run one after the other would show 4500 and
        // wait for 4000 in vain.
        ASSERT_TRUE(run->start(playerScript(kPurchases[i], left, run->file("end.json")), "--realtime")) << i;
        runs.push_back(std::move(run));
    }
    for (int i = 0; i < games; ++i) {
        // A failure here does not stop the loop, so the remaining games are still waited for and
        // reported.
        EXPECT_EQ(runs[std::size_t(i)]->finish(60), 0) << "game " << i << ": " << runs[std::size_t(i)]->output();
        EXPECT_EQ(runs[std::size_t(i)]->snapshot("end.json")["settings"]["myCoin"], left) << "game " << i;
    }
    // Opened after every game has ended, this reads what they left on disk and not what one of
    // them held. With two games, a lost payment would leave 4500 and a double one 3500.
    auto file = SqliteSettingsStore::open(data);
    EXPECT_EQ(file->read("myCoin"), left) << "every purchase paid, once";
    for (int i = 0; i < games; ++i)
        EXPECT_EQ(file->read(kPurchases[i].key), kPurchases[i].level) << "the purchase of game " << i << " was undone";
    // Each game enters the front page twice, at launch and on coming home from archery, so two
    // games give 3 + 2 * 2 = 7.
    EXPECT_EQ(file->read("isAlreadyOpen"), 3 + 2 * games) << "every front-page start counted";
}

INSTANTIATE_TEST_SUITE_P(Games, SharedDataFolder, ::testing::Values(2, 4),
                         [](const ::testing::TestParamInfo<int>& p) { return std::to_string(p.param) + "Games"; });

// A file that cannot be opened gives an empty string: checks that a line is present then fail, but
// checks that one is absent pass.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A data folder holding 5000 coins and a settings file of its own (naming an advertising provider
// no one knows), on a small filesystem of the test's own that is then mounted read-only (so that
// even root cannot write there) or filled to the last byte.
struct UnwritableDataFolder : ::testing::TestWithParam<bool> {
    SmallDisk disk;
    void SetUp() override {
        if (!disk.available()) GTEST_SKIP() << disk.skipReason();
        {
            auto store = SqliteSettingsStore::open(disk.file("data"));
            // The store and the settings file have to be written before the disk is filled or made
            // read-only, since nothing can be written afterwards.
            store->write("isAlreadyOpen", 3);
            store->write("myCoin", kCoins);
        }
        std::ofstream(disk.file("data/game-settings.json")) << R"({"ads.provider": "nowhere"})";
        // The parameter is true for the full disk and false for the read-only one.
        ASSERT_TRUE(GetParam() ? disk.fill() : disk.makeReadOnly());
    }
};

TEST_P(UnwritableDataFolder, AWindowAndAHeadlessRunReadTheStoreAndSayNothingIsSaved) {
    const bool window = std::system("command -v xvfb-run > /dev/null 2>&1") == 0;
    for (const bool inWindow : {false, true}) {
        SCOPED_TRACE(inWindow ? "window" : "headless");
        if (inWindow && !window) {
            // Only this pass is left out; the headless pass came first and its checks still count.
            std::printf("the window run is left out: xvfb-run is not installed\n");
            continue;
        }
        GameRun g;
        // The script, snapshot and log go to the run's own folder because the data folder takes no
        // writes.
        const std::string script = g.script("s.txt", "at 2 press buttonArcheryMenu\nat 3 dump " + g.file("s.json") + "\n");
        const std::string args = "--data-dir '" + disk.file("data") + "' --script '" + script + "' --frames 4 --log '" +
                                 g.file("log.txt") + "'";
        // The prefix is unset right after the run so that no later run in this process inherits
        // it.
        if (inWindow) ::setenv("TVM_RUN_PREFIX", "env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24'", 1);
        const int code = g.run((inWindow ? "" : "--headless ") + args);
        ::unsetenv("TVM_RUN_PREFIX");
        ASSERT_EQ(code, 0) << g.output();
        const nlohmann::json snap = g.snapshot("s.json");
        EXPECT_EQ(GameRun::named(snap, "ArcheryMenuCoin")["text"], std::to_string(kCoins));
        EXPECT_EQ(snap["settings"]["myCoin"], kCoins);
        const std::string log = readFile(g.file("log.txt"));
        EXPECT_NE(log.find("Notice: Your progress will not be saved this time."), std::string::npos) << log;
        EXPECT_NE(log.find("Unknown advertising provider \"nowhere\""), std::string::npos)
            << "the folder's own settings file was not read";
        EXPECT_EQ(log.find("/tmp/TovinVsMurak"), std::string::npos) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Disks, UnwritableDataFolder, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Full" : "ReadOnly"; });

// Inputs from files are bounded before anything is read into memory, and refused plainly.
TEST(BoundedInputs, ScriptsAndDataFoldersBeyondTheLimitsAreRefusedWithExitTwo) {
    GameRun g;
    const std::string big = g.file("big.txt");
    // The file keeps its one valid line and is padded with zero bytes to 5 MB, so only its size
    // can be the reason for refusal.
    std::filesystem::resize_file(g.script("big.txt", "at 1 back\n"), 5 * 1024 * 1024);
    struct Case {
        std::string args;
        std::string says;
    };
    // /dev/zero has no end, so reading it whole would never finish. The last two cases differ: one
    // name is too long overall, the other has a single part of 300 characters.
    const Case cases[] = {
        {"--headless --script /dev/zero", "is not a file"},
        {"--headless --script '" + big + "'", "is larger than 4 MB"},
        {"--headless --data-dir '/tmp/" + std::string(5000, 'd') + "'", "--data-dir: the folder's name is longer"},
        {"--headless --data-dir '/tmp/" + std::string(300, 'd') + "/x'", "255 between slashes"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g.run(c.args), 2) << c.args.substr(0, 80) << "\n" << g.output();
        EXPECT_NE(g.output().find(c.says), std::string::npos) << g.output();
        // The 5000-character folder name must not be echoed back whole.
        EXPECT_LT(g.output().size(), 400u) << "the message is not plain\n" << g.output();
    }
}

TEST(BoundedInputs, SettingsFilesBeyondTheLimitsAndTimingsOutOfRangeAreLeftOutAndSaidSo) {
    // At 6 bytes to open and 1 to close, 100000 levels take about 700 KB, below the 1024 KB limit,
    // so the depth check has to refuse this file.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "{\"a\": ";
    deep += "1";
    for (int i = 0; i < 100000; ++i) deep += "}";
    struct Case {
        const char* what;
        std::string json;
        std::vector<std::string> says;
    };
    // 1e308 is still a finite number, so only the range check can catch it. The reward time of 4
    // is in range and must draw no message.
    const Case cases[] = {
        {"too large", "{\"pad\": \"" + std::string(2 * 1024 * 1024, 'x') + "\"}", {"is larger than 1024 KB; it is ignored"}},
        {"nested too deep", "{\"ads.house.rewardSec\": " + deep + "}", {"nests deeper than 8 levels; it is ignored"}},
        {"timings out of range",
         R"({"ads.house.closableAfterSec": 1e308, "ads.house.loadDelaySec": -1, "ads.house.rewardSec": 4})",
         {"\"ads.house.closableAfterSec\" must be a number from 0 to 120; using 3",
          "\"ads.house.loadDelaySec\" must be a number from 0 to 120; using 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRun g;
        std::filesystem::create_directories(g.file("data"));
        std::ofstream(g.file("data/game-settings.json")) << c.json;
        // Unlike a bad script, bad settings do not stop the game: it exits with 0 and still
        // reaches the front page.
        ASSERT_EQ(g.headless("at 2 dump " + g.file("s.json") + "\n", "--log '" + g.file("log.txt") + "'"), 0) << g.output();
        const std::string log = readFile(g.file("log.txt"));
        for (const std::string& line : c.says) EXPECT_NE(log.find(line), std::string::npos) << log.substr(0, 2000);
        EXPECT_EQ(log.find("rewardSec\" must"), std::string::npos) << "a sound timing was refused";
        EXPECT_EQ(g.snapshot("s.json")["scene"], "FrontPage");
    }
}

}  // namespace
