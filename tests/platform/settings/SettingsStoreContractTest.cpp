// One suite of behaviour that every settings store must show, run against each implementation.

#include "platform/settings/BackgroundSettingsStore.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "tests/platform/settings/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tvm {
namespace {

using Entries = std::vector<std::pair<std::string, std::int32_t>>;

// One implementation to test: a name for the test's label, and a function that makes the store in
// the fixture's folder. It returns the base type, so the suite can use only what the interface
// offers.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<SettingsStore>(const TempFolder&)> make;
};

// Each test gets its own folder and a store freshly made in it, so no test sees another's values.
class SettingsStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store = GetParam().make(folder); }

    void fill(const Entries& entries) {
        for (const auto& [key, value] : entries) store->write(key, value);
    }

    // Declared before the store so that it is destroyed after it: members go in reverse order, and
    // a store with a file must close before its folder object goes.
    TempFolder folder;
    std::unique_ptr<SettingsStore> store;
};

// When stored is false nothing is written, and value is then unused.
struct ReadCase {
    const char* what;
    bool stored;
    std::int32_t value;
    std::int32_t fallback;
    std::int32_t expected;
};

TEST_P(SettingsStoreContract, ReadGivesStoredValueOrFallback) {
    const std::vector<ReadCase> cases = {
        {"absent, no fallback", false, 0, 0, 0},
        {"absent, fallback", false, 0, 7, 7},
        {"absent, negative fallback", false, 0, -1, -1},
        {"stored zero beats fallback", true, 0, 9, 0},
        {"stored value beats fallback", true, 42, 9, 42},
        {"largest value", true, std::numeric_limits<std::int32_t>::max(), 1, std::numeric_limits<std::int32_t>::max()},
        {"smallest value", true, std::numeric_limits<std::int32_t>::min(), 1, std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store and one key, so without this a value from an earlier case
        // would make a later "absent" case fail.
        store->clearAll();
        if (c.stored) store->write("myCoin", c.value);
        EXPECT_EQ(store->read("myCoin", c.fallback), c.expected);
        // A stored zero and an absent key can read the same; exists is what tells them apart.
        EXPECT_EQ(store->exists("myCoin"), c.stored);
        if (!c.stored) {
            // Left out, the fallback is zero, even in the cases that gave 7 or -1 above.
            EXPECT_EQ(store->read("myCoin"), 0);
        }
    }
}

TEST_P(SettingsStoreContract, WriteOverwritesAndKeepsOtherKeys) {
    store->write("a", 5);
    store->write("b", 6);
    store->write("a", -7);
    EXPECT_EQ(store->read("a"), -7);
    EXPECT_EQ(store->read("b"), 6);
    EXPECT_FALSE(store->exists("c"));
    // The whole content is compared, so a second entry for "a" left by the overwrite would show
    // here.
    EXPECT_EQ(store->all(), (Entries{{"a", -7}, {"b", 6}}));
}

TEST_P(SettingsStoreContract, KeysAreStoredVerbatim) {
    // Keys come from outside the store, so nothing in them may be taken as syntax or cut short.
    const std::vector<std::string> keys = {
        "",
        "it's",
        "x'); DELETE FROM settings; --",
        "%_*?",
        std::string("nul\0inside", 10),
        "nul",
        "\xc3\xa9t\xc3\xa9",
        std::string(1000, 'k'),
    };
    // Each key gets its own number, so two keys taken for one would show as the later number under
    // the earlier key. The key of ten bytes with a zero byte after "nul" and the plain "nul" are
    // such a pair for a store that cuts at the zero: they hold 5 and 6.
    for (std::size_t i = 0; i < keys.size(); ++i) store->write(keys[i], static_cast<std::int32_t>(i + 1));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(store->exists(keys[i]));
        EXPECT_EQ(store->read(keys[i]), static_cast<std::int32_t>(i + 1));
    }
    EXPECT_EQ(store->all().size(), keys.size());
    // "nu" begins two of the stored keys but is not one itself, so a lookup by prefix would
    // wrongly find it.
    EXPECT_FALSE(store->exists("nu"));
}

TEST_P(SettingsStoreContract, AllIsSortedByteWise) {
    // Bytes compare as unsigned: B is 0x42, a is 0x61, b is 0x62 and the last key starts with
    // 0xC3. Compared as signed characters, that key would come first; compared without case, B
    // would fall beside b.
    fill({{"b", 2}, {"B", 3}, {"ab", 4}, {"a", 1}, {"\xc3\xa9", 5}});
    EXPECT_EQ(store->all(), (Entries{{"B", 3}, {"a", 1}, {"ab", 4}, {"b", 2}, {"\xc3\xa9", 5}}));
}

TEST_P(SettingsStoreContract, ClearAllRemovesEverything) {
    fill({{"isSoundOn", 1}, {"myCoin", 250}, {"Theme3", 1}});
    store->clearAll();
    EXPECT_TRUE(store->all().empty());
    EXPECT_FALSE(store->exists("myCoin"));
    // The fallback of 3 comes back, so the key is really gone and not merely set to zero.
    EXPECT_EQ(store->read("myCoin", 3), 3);
    store->write("myCoin", 10);
    EXPECT_EQ(store->all(), (Entries{{"myCoin", 10}}));
}

// Reads inside a transaction must give its own pending changes, here 100 - 30 = 70, since game
// code computes new values from what it has just written.
TEST_P(SettingsStoreContract, TransactionKeepsItsChangesAndSeesThemInside) {
    fill({{"old", 1}, {"myCoin", 100}});
    store->transaction([&] {
        store->write("myCoin", store->read("myCoin") - 30);
        EXPECT_EQ(store->read("myCoin"), 70);
        // Clearing drops the 70 written a moment ago along with the older entries, so the coins
        // are written again below. "old" is not, and must be missing at the end.
        store->clearAll();
        EXPECT_FALSE(store->exists("old"));
        store->write("myCoin", 70);
        store->write("Free_weapon2", 1);
    });
    EXPECT_EQ(store->all(), (Entries{{"Free_weapon2", 1}, {"myCoin", 70}}));
}

TEST_P(SettingsStoreContract, ThrowingTransactionKeepsNothingAndRethrows) {
    // Listed in key order, because it is later compared with all(), which sorts.
    const Entries before = {{"myCoin", 100}, {"old", 1}};
    fill(before);
    EXPECT_THROW(store->transaction([&] {
        store->write("myCoin", 5);
        store->write("new", 2);
        // The clear sits between writes so that the rollback has to bring back removed entries
        // too: "old" is touched by nothing else here, and "myCoin" must return to 100, not to the
        // 5 written first.
        store->clearAll();
        store->write("after", 3);
        throw std::runtime_error("purchase refused");
    }),
                 std::runtime_error);
    EXPECT_EQ(store->all(), before);

    // The store carries on normally after a rollback.
    store->transaction([&] { store->write("new", 2); });
    EXPECT_EQ(store->read("new"), 2);
}

// An inner transaction that ends normally settles nothing by itself: its changes last only if the
// outermost one ends normally too.
TEST_P(SettingsStoreContract, NestedTransactionJoinsTheOuterOne) {
    store->write("kept", 1);
    EXPECT_THROW(store->transaction([&] {
        store->write("outer", 1);
        store->transaction([&] { store->write("inner", 2); });
        // The inner change is visible to the outer transaction once the inner one has finished,
        // and yet it must vanish with the throw below.
        EXPECT_EQ(store->read("inner"), 2);
        throw std::logic_error("outer fails after inner finished");
    }),
                 std::logic_error);
    EXPECT_EQ(store->all(), (Entries{{"kept", 1}}));

    store->transaction([&] {
        store->write("outer", 1);
        // Three levels deep, with one level that writes nothing itself: the value must still pass
        // through it and be kept when the outermost ends.
        store->transaction([&] { store->transaction([&] { store->write("deep", 3); }); });
    });
    EXPECT_EQ(store->all(), (Entries{{"deep", 3}, {"kept", 1}, {"outer", 1}}));
}

// The inner exception is caught inside the outer transaction, so the outer one goes on and is
// kept. The store must remember the state at the inner start, not just at the outer one.
TEST_P(SettingsStoreContract, ThrowingNestedTransactionUndoesOnlyItsOwnPart) {
    store->transaction([&] {
        store->write("outer", 1);
        try {
            store->transaction([&] {
                store->write("outer", 99);
                store->write("inner", 2);
                throw std::runtime_error("inner fails");
            });
        } catch (const std::runtime_error&) {
        }
        // The value goes back from 99 to 1, the outer transaction's own write. A rollback to the
        // outer start would have removed the key altogether.
        EXPECT_EQ(store->read("outer"), 1);
        EXPECT_FALSE(store->exists("inner"));
        store->write("later", 3);
    });
    EXPECT_EQ(store->all(), (Entries{{"later", 3}, {"outer", 1}}));
}

// The sum is held within the 32-bit range: with the balance 5 below the top, adding 20 gives the
// top value itself and not a wrapped negative number. Below zero is an ordinary result, as in 100
// - 250 = -150.
TEST_P(SettingsStoreContract, AddSaturatingStopsAtTheLimitsInsteadOfWrapping) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* what;
        bool stored;
        std::int32_t before;
        // Wider than the stored value, so a delta such as 2 to the power 40 arrives whole. Cut to
        // 32 bits it would become 0 and leave the balance unchanged.
        std::int64_t delta;
        std::int32_t expected;
    };
    const std::vector<Case> cases = {
        {"absent counts from zero", false, 0, 1, 1},
        {"plain sum", true, 100, 20, 120},
        {"a payment below zero", true, 100, -250, -150},
        {"a reward on a balance near the top", true, kMax - 5, 20, kMax},
        {"exactly to the top", true, kMax - 20, 20, kMax},
        {"a counter at the top", true, kMax, 1, kMax},
        {"down at the bottom", true, kMin + 1, -5, kMin},
        {"down from the top", true, kMax, -1, kMax - 1},
        {"up from the bottom", true, kMin, 1, kMin + 1},
        {"a delta beyond 32 bits", true, 0, std::int64_t{1} << 40, kMax},
        {"the widest negative delta", true, kMax, std::numeric_limits<std::int64_t>::min(), kMin},
        {"the widest positive delta", true, kMin, std::numeric_limits<std::int64_t>::max(), kMax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store->clearAll();
        if (c.stored) store->write("myCoin", c.before);
        // The returned number is the new value as stored, after the limit is applied, so a caller
        // needs no second read.
        EXPECT_EQ(store->addSaturating("myCoin", c.delta), c.expected);
        EXPECT_EQ(store->read("myCoin"), c.expected);
    }
}

// Every store applies the changes that say what they are to the value it holds, and refuses a
// spend or a replacement that does not hold, changing nothing.
TEST_P(SettingsStoreContract, ChangesSaidAsWhatTheyAreApplyToTheValueHeld) {
    struct Case {
        const char* what;
        // Calls that return a number are compared with the expected one inside the case; calls
        // that return nothing give true.
        std::function<bool(SettingsStore&)> change;  // whether the store took it
        bool taken;
        Entries after;
    };
    // A raise returns the value held afterwards: 900 when 900 is offered against 500, but 500 when
    // 100 is offered. An absent key raised to -3 takes -3 rather than staying at zero. A
    // replacement treats an absent key as zero, which is why "level" goes from 0 to 1. Naming
    // "absent" in the keep-list does not create it.
    const std::vector<Case> cases = {
        {"a raise above", [](SettingsStore& s) { return s.raiseTo("best", 900) == 900; }, true,
         {{"best", 900}, {"coins", 100}, {"extra", 1}}},
        {"a raise below keeps the best", [](SettingsStore& s) { return s.raiseTo("best", 100) == 500; }, true,
         {{"best", 500}, {"coins", 100}, {"extra", 1}}},
        {"a raise of an absent key", [](SettingsStore& s) { return s.raiseTo("level", -3) == -3; }, true,
         {{"best", 500}, {"coins", 100}, {"extra", 1}, {"level", -3}}},
        {"a write if absent, absent", [](SettingsStore& s) { s.writeIfAbsent("level", 1); return true; }, true,
         {{"best", 500}, {"coins", 100}, {"extra", 1}, {"level", 1}}},
        {"a write if absent, present", [](SettingsStore& s) { s.writeIfAbsent("coins", 7); return true; }, true,
         {{"best", 500}, {"coins", 100}, {"extra", 1}}},
        {"a spend covered exactly", [](SettingsStore& s) { return s.spend("coins", 100); }, true,
         {{"best", 500}, {"coins", 0}, {"extra", 1}}},
        {"a spend one short", [](SettingsStore& s) { return s.spend("coins", 101); }, false,
         {{"best", 500}, {"coins", 100}, {"extra", 1}}},
        {"a negative spend", [](SettingsStore& s) { return s.spend("coins", -5); }, false,
         {{"best", 500}, {"coins", 100}, {"extra", 1}}},
        {"a replacement that holds", [](SettingsStore& s) { return s.replace("level", 0, 1); }, true,
         {{"best", 500}, {"coins", 100}, {"extra", 1}, {"level", 1}}},
        {"a replacement that does not", [](SettingsStore& s) { return s.replace("coins", 99, 1); }, false,
         {{"best", 500}, {"coins", 100}, {"extra", 1}}},
        {"keeping some keys", [](SettingsStore& s) { s.keepOnly({"coins", "best", "absent"}); return true; }, true,
         {{"best", 500}, {"coins", 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->clearAll();
        fill({{"best", 500}, {"coins", 100}, {"extra", 1}});
        EXPECT_EQ(c.change(*store), c.taken);
        // Compared in full for refusals too, so a refused spend or replacement that still touched
        // some key would be caught.
        EXPECT_EQ(store->all(), c.after);
        // A store that saves in the background applies the change a second time, to its file. The
        // content must come out the same after that as it was in memory.
        store->flush();
        EXPECT_EQ(store->all(), c.after) << "after saving";
    }
}

// The whole suite runs once for each kind below. The two fallback kinds are there because a game
// whose folder cannot be made still has to see the same behaviour from its settings.
INSTANTIATE_TEST_SUITE_P(
    Stores, SettingsStoreContract,
    ::testing::Values(StoreKind{"Memory", [](const TempFolder&) -> std::unique_ptr<SettingsStore> {
                                    return std::make_unique<MemorySettingsStore>();
                                }},
                      StoreKind{"Sqlite",
                                [](const TempFolder& folder) -> std::unique_ptr<SettingsStore> {
                                    return SqliteSettingsStore::open(folder.path());
                                }},
                      StoreKind{"SqliteInMemoryFallback",
                                [](const TempFolder& folder) -> std::unique_ptr<SettingsStore> {
                                    // A folder below a regular file can never be created.
                                    std::ofstream(folder.file("blocker")) << "a file, not a folder";
                                    // The path goes through a regular file, so creating the folder
                                    // fails whatever rights the user running the test has.
                                    auto store = SqliteSettingsStore::open(folder.file("blocker") + "/sub");
                                    // Without this check a store that did open a file would pass
                                    // the suite, and the fallback would go untested.
                                    EXPECT_TRUE(store->inMemory());
                                    return store;
                                }},
                      StoreKind{"Background",
                                [](const TempFolder& folder) -> std::unique_ptr<SettingsStore> {
                                    return BackgroundSettingsStore::open(folder.path());
                                }},
                      StoreKind{"BackgroundInMemoryFallback",
                                [](const TempFolder& folder) -> std::unique_ptr<SettingsStore> {
                                    std::ofstream(folder.file("blocker")) << "a file, not a folder";
                                    // The same blocked path as for the plain SQLite store, here to
                                    // make the background store fall back to memory.
                                    auto store = BackgroundSettingsStore::open(folder.file("blocker") + "/sub");
                                    EXPECT_TRUE(store->inMemory());
                                    return store;
                                }}),
    [](const ::testing::TestParamInfo<StoreKind>& kind) { return std::string(kind.param.name); });

}  // namespace
}  // namespace tvm
