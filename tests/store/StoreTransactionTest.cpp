// A purchase hands over the item and takes the coins in one settings transaction: when the file
// refuses either write, neither key changes.

#include <sqlite3.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/settings/BackgroundSettingsStore.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "tests/platform/settings/SmallDisk.h"
#include "tests/platform/settings/TempFolder.h"
#include "tests/store/StoreFixture.h"

using namespace tvm;

namespace {

// Another program's trigger stands in for any write the database refuses.
void refuseUpdatesOf(const std::string& file, const std::string& key) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The trigger fires on UPDATE, so the refused key must already have a row; an INSERT would
    // pass it. RAISE(ABORT) undoes the failing statement but not earlier ones in the same
    // transaction, so a key written before the refused one is restored only if the store rolls
    // back.
    const std::string sql = "CREATE TRIGGER refuse BEFORE UPDATE ON settings WHEN NEW.key = '" + key +
                            "' BEGIN SELECT RAISE(ABORT, 'refused'); END";
    char* message = nullptr;
    // EXPECT rather than ASSERT, so a failure here still reaches the free and the close below.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// The trigger is part of the database schema and outlives the connection that made it, so it has
// to be dropped by name.
void dropTrigger(const std::string& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// One purchase and the key whose update is refused: the coins, or a key written for the item.
// itemKey must be non-zero once the purchase goes through.
struct RefusedWrite {
    const char* what;
    const char* storeButton;
    const char* tapped;
    const char* itemKey;
    const char* refused;
    const char* coinLabel;
    const char* backButton;
};

void PrintTo(const RefusedWrite& c, std::ostream* os) { *os << c.what; }

struct StoreOnFile : StoreFixture, ::testing::WithParamInterface<RefusedWrite> {
    TempFolder folder;
    std::unique_ptr<SqliteSettingsStore> file;
    std::unique_ptr<BackgroundSettingsStore> game;
    void useFile() {
        file = SqliteSettingsStore::open(folder.path());
        engine.setSettings(file.get());
    }
    // The engine holds a raw pointer to a store owned here, and this struct's members are
    // destroyed before its base. The scene is therefore unloaded while file and game still exist.
    void TearDown() override {
        engine.unloadScene();
        StoreFixture::TearDown();
    }
};

}  // namespace

TEST_P(StoreOnFile, ARefusedWriteLeavesTheItemAndTheCoinsAsTheyWere) {
    const RefusedWrite& c = GetParam();
    useFile();
    openWith({{"myCoin", 600}});
    const auto before = file->all();
    // Added after openWith(), so that the trigger cannot refuse the starting balance.
    refuseUpdatesOf(folder.file("settings.sqlite"), c.refused);
    openStore(c.storeButton);
    tap(c.tapped);
    EXPECT_EQ(file->all(), before);
    EXPECT_EQ(text(c.coinLabel), "600");

    // Once the file takes writes again, the same tap buys.
    file.reset();
    // The engine still points at the store just destroyed, so nothing may use the settings until
    // useFile() installs a new one.
    dropTrigger(folder.file("settings.sqlite"));
    useFile();
    tap(c.tapped);
    EXPECT_LT(file->read("myCoin"), 600);
    EXPECT_NE(file->read(c.itemKey), 0);
}

// The game's own store saves on a writer thread: the refused batch is dropped whole, and what it
// answers returns to what the file holds. The store on screen follows at once: the coins come back
// and the player is told, in the game's notices, without having to leave and open the store again.
TEST_P(StoreOnFile, TheGamesStoreDropsARefusedPurchaseWhole) {
    const RefusedWrite& c = GetParam();
    game = BackgroundSettingsStore::open(folder.path());
    engine.setSettings(game.get());
    openWith({{"myCoin", 600}});
    game->flush();
    const auto before = game->all();
    refuseUpdatesOf(folder.file("settings.sqlite"), c.refused);
    openStore(c.storeButton);
    tap(c.tapped);
    game->flush();
    EXPECT_EQ(game->all(), before);
    EXPECT_EQ(SqliteSettingsStore::open(folder.path())->all(), before);
    frames(1);
    EXPECT_EQ(text(c.coinLabel), "600");
    const auto& notices = ui->notices().current();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, "That purchase could not be saved, so it is undone.");
    EXPECT_EQ(notices[0].detail, "Your coins and items are as they were: the settings file could not be written.");
    // Opened again, the store shows what is kept.
    press(c.backButton);
    press(c.storeButton);
    EXPECT_EQ(text(c.coinLabel), "600");
}

// Each store appears twice, once refusing the coins and once the item. A theme purchase also sets
// Current_scene, and "theme choice" refuses that key while itemKey stays Theme3.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreOnFile,
    ::testing::Values(RefusedWrite{"weapon coins", "Weapon_store_button", "But_wep1_2", "Free_weapon1", "myCoin",
                                   "WeaponStore_Coin", "back_from_weaponStore"},
                      RefusedWrite{"weapon level", "Weapon_store_button", "But_wep1_2", "Free_weapon1", "Free_weapon1",
                                   "WeaponStore_Coin", "back_from_weaponStore"},
                      RefusedWrite{"devil coins", "Devil_store_button", "DevilButton (20)", "Free_devil", "myCoin",
                                   "DevilStore_Coin", "back_from_devilStore"},
                      RefusedWrite{"devil unlocked", "Devil_store_button", "DevilButton (20)", "Free_devil",
                                   "Free_devil", "DevilStore_Coin", "back_from_devilStore"},
                      RefusedWrite{"theme coins", "Theme_store_button", "ButtonTheme (3)", "Theme3", "myCoin",
                                   "ThemeStore_Coin", "back_from_themeStore"},
                      RefusedWrite{"theme choice", "Theme_store_button", "ButtonTheme (3)", "Theme3", "Current_scene",
                                   "ThemeStore_Coin", "back_from_themeStore"}),
    caseName<RefusedWrite>);

// On a full disk, on a small filesystem of the test's own.
struct StoreOnFullDisk : StoreFixture {
    SmallDisk disk;
    std::unique_ptr<BackgroundSettingsStore> game;
    void TearDown() override {
        engine.unloadScene();
        StoreFixture::TearDown();
    }
};

TEST_F(StoreOnFullDisk, APurchaseTheDiskRefusesIsShownUndoneAndTheReasonGiven) {
    if (!disk.available()) GTEST_SKIP() << disk.skipReason();
    game = BackgroundSettingsStore::open(disk.file("data"));
    engine.setSettings(game.get());
    openWith({{"myCoin", 600}});
    game->flush();
    ASSERT_TRUE(disk.fill());
    openStore("Theme_store_button");
    tap("ButtonTheme (3)");
    game->flush();
    frames(1);
    EXPECT_EQ(text("ThemeStore_Coin"), "600");
    EXPECT_EQ(game->read("Theme3"), 0);
    const auto& notices = ui->notices().current();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].detail, "Your coins and items are as they were: the disk is full.");
}
