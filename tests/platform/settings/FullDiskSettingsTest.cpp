// A full disk, on a small filesystem the test mounts: the stored values are still read at start,
// and a change the disk refuses is undone in memory and reported, not kept as if saved.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/settings/BackgroundSettingsStore.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "tests/platform/settings/SmallDisk.h"

namespace tvm {
namespace {

using Entries = std::vector<std::pair<std::string, std::int32_t>>;

// The coins are stored while there is still room, so the file is whole and only new writes can
// fail. The store must then go on reading that file rather than start with an empty one in memory.
TEST(FullDiskSettings, AnIntactFileIsReadAtStartAndUsedReadOnly) {
    SmallDisk disk;
    if (!disk.available()) GTEST_SKIP() << disk.skipReason();
    const std::string folder = disk.file("data");
    // The store is a temporary that is destroyed at the end of this statement, so nothing holds
    // the file open when the disk fills.
    SqliteSettingsStore::open(folder)->write("myCoin", 5000);
    ASSERT_TRUE(disk.fill());
    LogCapture log;
    {
        auto store = BackgroundSettingsStore::open(folder);
        EXPECT_FALSE(store->inMemory());
        EXPECT_TRUE(store->readOnly()) << "nothing can be saved on a full disk";
        EXPECT_EQ(store->read("myCoin"), 5000) << "the stored coins, not a first launch";
    }
    EXPECT_TRUE(log.contains("read-only: changes will not be saved"));
    disk.makeRoom();
    // The reopened file holds exactly the one entry, so the read-only session neither lost the
    // coins nor left anything of its own.
    EXPECT_EQ(SqliteSettingsStore::open(folder)->all(), (Entries{{"myCoin", 5000}}));
}

TEST(FullDiskSettings, APurchaseTheFullDiskRefusesIsUndoneAndSaidSo) {
    SmallDisk disk;
    if (!disk.available()) GTEST_SKIP() << disk.skipReason();
    auto store = BackgroundSettingsStore::open(disk.file("data"));
    store->write("myCoin", 5000);
    store->flush();
    // Taken after the first save, so a different number later comes from the purchase and its
    // undoing.
    const std::uint64_t revision = store->revision();
    ASSERT_TRUE(disk.fill());
    auto buyTheme = [&] {
        store->transaction([&] {
            ASSERT_TRUE(store->spend("myCoin", 500));
            ASSERT_TRUE(store->replace("Theme3", 0, 1));
        });
        // The transaction succeeds in memory; the disk's refusal shows once the change is saved,
        // so the checks wait for this flush.
        store->flush();
    };
    buyTheme();
    // Both halves are undone together: the coins are 5000 again, not 4500, and Theme3 is absent
    // rather than held as 0.
    EXPECT_EQ(store->all(), (Entries{{"myCoin", 5000}})) << "the screens must show what is kept";
    EXPECT_NE(store->revision(), revision);
    EXPECT_EQ(store->unsaved().count, 1u);
    EXPECT_EQ(store->unsaved().reason, "the disk is full");

    disk.makeRoom();
    // The same purchase now goes through and leaves 5000 - 500 = 4500 coins. The unsaved count
    // stays at 1, the earlier refusal, because a later success neither clears it nor adds to it.
    buyTheme();
    EXPECT_EQ(store->unsaved().count, 1u);
    EXPECT_EQ(SqliteSettingsStore::open(disk.file("data"))->all(), (Entries{{"Theme3", 1}, {"myCoin", 4500}}));
}

}  // namespace
}  // namespace tvm
