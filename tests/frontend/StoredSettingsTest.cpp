// The 28 kept keys: first launch, the keep-list reset and the flag rules.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "frontend/StoredSettings.h"
#include "platform/core/Log.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/SqliteSettingsStore.h"

using namespace tvm;

namespace {

// Copies the store into a sorted map, so two stores compare equal by keys and values whatever
// order all() lists them in.
std::map<std::string, std::int32_t> contents(const SettingsStore& s) {
    std::map<std::string, std::int32_t> m;
    for (auto& [k, v] : s.all()) m[k] = v;
    return m;
}

}  // namespace

TEST(StoredSettings, FirstLaunchWritesTheTableInOrder) {
    MemorySettingsStore store;
    StoredSettings::initialiseFirstLaunch(store);
    auto m = contents(store);
    EXPECT_EQ(m.size(), 28u);
    const std::map<std::string, std::int32_t> expected{
        {"isAlreadyOpen", 1}, {"myCoin", 0},         {"isSoundOn", 1},     {"isForBeginner", 1},
        {"isWindOn", 1},      {"isRated", 0},        {"isDoublePlayer", 1}, {"Free_weapon1", 1},
        {"Free_weapon2", 1},  {"Free_weapon3", 1},   {"Free_weapon4", 0},  {"Free_weapon5", 0},
        {"Free_weapon6", 0},  {"Free_weapon7", 0},   {"Free_weapon8", 0},  {"Free_weapon9", 0},
        {"Free_weapon10", 0}, {"Free_devil", 19},    {"Current_scene", 0}, {"Theme0", 1},
        {"Theme1", 0},        {"Theme2", 0},         {"Theme3", 0},        {"Theme4", 0},
        {"Theme5", 0},        {"Theme6", 0},         {"TVM_highScore", 0}, {"Arch_highScore", 0}};
    // Comparing whole maps also catches an extra key or a wrong default, but says nothing about
    // order; the two checks on keys() pin the ends of the table.
    EXPECT_EQ(m, expected);
    EXPECT_EQ(StoredSettings::keys().front().name, "isAlreadyOpen");
    EXPECT_EQ(StoredSettings::keys().back().name, "Arch_highScore");
}

TEST(StoredSettings, ResetKeepsTheKeysRestoresMissingOnesAndDropsForeignOnes) {
    MemorySettingsStore store;
    StoredSettings::initialiseFirstLaunch(store);
    store.write("myCoin", 4321);
    store.write("Free_weapon7", 3);
    store.write("Theme4", 1);
    // A key outside the table, which the reset has to drop while the changed values above survive.
    store.write("SomePlatformKey", 77);
    StoredSettings::resetKeepList(store);
    EXPECT_EQ(store.read("myCoin"), 4321);
    EXPECT_EQ(store.read("Free_weapon7"), 3);
    EXPECT_EQ(store.read("Theme4"), 1);
    EXPECT_FALSE(store.exists("SomePlatformKey"));
    EXPECT_EQ(store.all().size(), 28u);

    // A missing key comes back with its reset default, which for the coins is not 0.
    MemorySettingsStore sparse;
    // Only one key is present, with a value that differs from its default of 1, so the reset must
    // keep the 5 and fill in the other 27 keys.
    sparse.write("isAlreadyOpen", 5);
    StoredSettings::resetKeepList(sparse);
    // First launch writes 0 coins, so the reset defaults cannot simply be the first-launch table.
    EXPECT_EQ(sparse.read("myCoin"), 100000);
    EXPECT_EQ(sparse.read("isAlreadyOpen"), 5);
    EXPECT_EQ(sparse.read("Free_devil"), 19);
    EXPECT_EQ(sparse.read("Free_weapon3"), 1);
    EXPECT_EQ(sparse.all().size(), 28u);

    // Resetting twice (the way into the online duel) ends as one reset.
    auto once = contents(sparse);
    StoredSettings::resetKeepList(sparse);
    EXPECT_EQ(contents(sparse), once);
}

TEST(StoredSettings, FlagRules) {
    struct Case {
        const char* key;
        std::int32_t value;
        bool set;
    };
    // Two rules are covered. The four switches count as set only at exactly 1, so 2 and -1 read as
    // off; the rating and theme flags count as set at anything but 0, negative values included.
    const Case cases[] = {
        {"isSoundOn", 1, true},   {"isSoundOn", 2, false},  {"isSoundOn", -1, false}, {"isSoundOn", 0, false},
        {"isForBeginner", 2, false}, {"isWindOn", 2, false}, {"isDoublePlayer", 2, false},
        {"isRated", 2, true},     {"isRated", -3, true},    {"isRated", 0, false},
        {"Theme0", 2, true},      {"Theme6", 1, true},      {"Theme3", 0, false},
    };
    for (const Case& c : cases) {
        MemorySettingsStore s;
        s.write(c.key, c.value);
        const std::string_view k = c.key;
        // Chooses the reader that goes with the key: "isSoundOn" at 2 goes through isOn and gives
        // false, while "Theme0" at 2 goes through isNonZero and gives true.
        const bool exactOne = k == "isSoundOn" || k == "isForBeginner" || k == "isWindOn" || k == "isDoublePlayer";
        const bool got = exactOne ? StoredSettings::isOn(s, k) : StoredSettings::isNonZero(s, k);
        EXPECT_EQ(got, c.set) << c.key << " = " << c.value;
    }
}

// A process killed at any point of a reset leaves either the old store or the reset one, never
// an empty or half-written store.
TEST(StoredSettings, AKillDuringTheResetLosesNothing) {
    Log::setConsole(false);
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of each other's
    // database.
    const fs::path dir = fs::temp_directory_path() / ("tvm-reset-kill-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // The inner block ends this store's lifetime before the first fork, because an SQLite
        // connection must not be carried into a child process. The child and the later check each
        // open their own for the same reason.
        auto store = SqliteSettingsStore::open(dir.string());
        StoredSettings::initialiseFirstLaunch(*store);
        store->write("myCoin", 777);
        store->write("Foreign", 1);
    }
    // The fixed seed repeats the same twelve delays in each run, though where in a reset the kill
    // lands still depends on scheduling.
    std::mt19937 rng(1234);
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = SqliteSettingsStore::open(dir.string());
            // The child loops until it is killed, so it never returns into the test framework.
            // Writing the foreign key before each reset gives that reset something to drop and
            // makes the store change between 29 and 28 keys.
            for (;;) {
                store->write("Foreign", 1);
                StoredSettings::resetKeepList(*store);
            }
        }
        ::usleep(std::uniform_int_distribution<int>(2000, 30000)(rng));
        ::kill(child, SIGKILL);
        // Waiting for the child before reopening makes sure it is gone and its file locks are
        // released, so the checks see what the kill left behind.
        int status = 0;
        ::waitpid(child, &status, 0);
        auto store = SqliteSettingsStore::open(dir.string());
        // The fallback of -1 makes a lost key differ from the expected value. A coin count of
        // 100000 here would mean the key had been lost and then refilled from the reset defaults.
        EXPECT_EQ(store->read("myCoin", -1), 777) << "round " << round;
        EXPECT_EQ(store->read("Free_devil", -1), 19) << "round " << round;
        const auto n = store->all().size();
        // 28 keys means the kill came after a completed reset, 29 that the foreign key was written
        // and its reset had not taken effect. Any other count is a half-written store.
        EXPECT_TRUE(n == 28u || n == 29u) << "round " << round << ": " << n << " keys";
    }
    fs::remove_all(dir);
    Log::setConsole(true);
}
