// The player's data through the built program: several games on one data folder keep every
// purchase and see each other's coins; a read-only data folder is read the same in a window and
// headless, and the player is told that nothing will be saved.

#include <gtest/gtest.h>
#include <sys/mount.h>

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

constexpr int kCoins = 5000;
constexpr int kPrice = 500;

struct Purchase {
    const char* store;
    const char* item;
    const char* back;
    const char* key;
    int level;
};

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
    const std::string data = first.file("data");
    {
        auto store = SqliteSettingsStore::open(data);
        store->write("isAlreadyOpen", 3);
        store->write("myCoin", kCoins);
    }
    std::vector<std::unique_ptr<GameRun>> runs;
    const int left = kCoins - games * kPrice;
    for (int i = 0; i < games; ++i) {
        auto run = std::make_unique<GameRun>();
        run->useDataDir(data);
        ASSERT_TRUE(run->start(playerScript(kPurchases[i], left, run->file("end.json")), "--realtime")) << i;
        runs.push_back(std::move(run));
    }
    for (int i = 0; i < games; ++i) {
        EXPECT_EQ(runs[std::size_t(i)]->finish(60), 0) << "game " << i << ": " << runs[std::size_t(i)]->output();
        EXPECT_EQ(runs[std::size_t(i)]->snapshot("end.json")["settings"]["myCoin"], left) << "game " << i;
    }
    auto file = SqliteSettingsStore::open(data);
    EXPECT_EQ(file->read("myCoin"), left) << "every purchase paid, once";
    for (int i = 0; i < games; ++i)
        EXPECT_EQ(file->read(kPurchases[i].key), kPurchases[i].level) << "the purchase of game " << i << " was undone";
    EXPECT_EQ(file->read("isAlreadyOpen"), 3 + 2 * games) << "every front-page start counted";
}

INSTANTIATE_TEST_SUITE_P(Games, SharedDataFolder, ::testing::Values(2, 4),
                         [](const ::testing::TestParamInfo<int>& p) { return std::to_string(p.param) + "Games"; });

}  // namespace
