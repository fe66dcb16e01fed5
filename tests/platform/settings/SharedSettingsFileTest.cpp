// Several games on one data folder: every process's coins, purchases, best scores and counters end
// up in the file, none undone by another; a purchase another process made first is not paid twice.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/settings/BackgroundSettingsStore.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "tests/platform/settings/TempFolder.h"

namespace tvm {
namespace {

// The final sums are computed from these numbers, so they can be changed as long as each purchase
// stays affordable when it is tried. By round 30 one process alone has earned 300 and spent at
// most 75, which covers the shared item at 50.
constexpr int kRounds = 60;
constexpr int kEarnedPerRound = 10;
constexpr int kItemPrice = 5;
constexpr int kSharedItemPrice = 50;
// Must name each key a session writes, with an item for each process of the largest run; a key
// left out would be wiped by the resets. "foreign" is missing on purpose.
const std::vector<std::string_view> kKept = {"myCoin", "starts", "best", "toggle", "shared", "item0", "item1", "item2", "item3"};

// One player's session, as the game makes its changes: start, then rounds of earning coins, a
// best score, a purchase of its own item every other round, a front page with its keep-list reset
// every tenth, and a scene change (a flush) now and then; at the middle every process tries to buy
// the one shared item. The child never returns into the test framework.
[[noreturn]] void playSession(const std::string& folder, int who) {
    Log::setConsole(false);
    auto store = BackgroundSettingsStore::open(folder);
    // Written only if absent, so a process that starts late does not set the coins of the others
    // back to zero.
    store->transaction([&] {
        store->writeIfAbsent("myCoin", 0);
        store->writeIfAbsent("shared", 0);
    });
    store->addSaturating("starts", 1);
    const std::string item = "item" + std::to_string(who);
    for (int round = 1; round <= kRounds; ++round) {
        store->addSaturating("myCoin", kEarnedPerRound);
        // Rounds stay below 1000, so the processes' scores never overlap and the final best is
        // known: with four processes it is 3060, from the last one's last round.
        store->raiseTo("best", who * 1000 + round);
        if (round % 2 == 0) {
            store->transaction([&] {
                // The level is read in the same transaction that replaces it, and the level rises
                // only if the coins were taken. If either does not hold against the file, payment
                // and item are dropped together.
                const std::int32_t level = store->read(item);
                if (store->spend("myCoin", kItemPrice)) store->replace(item, level, level + 1);
            });
        }
        if (round == kRounds / 2) {
            // Looks for a purchase another process has already saved. Two processes can still both
            // read 0 afterwards; then the replacement from 0 to 1 holds in the file for one of
            // them, and the other's payment is undone with it.
            store->refresh();
            store->transaction([&] {
                if (store->read("shared") == 0 && store->spend("myCoin", kSharedItemPrice)) store->replace("shared", 0, 1);
            });
        }
        if (round % 10 == 0) {
            store->transaction([&] {
                // The list is applied while other processes are adding coins and items, which must
                // survive it.
                store->keepOnly(kKept);
                // The coins are on the keep-list, so this must find them present. If a reset lost
                // them even once, the final sum would be out by far more than a few rounds'
                // earnings.
                store->writeIfAbsent("myCoin", 100000);
            });
        }
        store->write("toggle", who);
        // Flushing on some rounds only lets changes from several rounds gather, so the saves of
        // the processes interleave in different ways.
        if (round % 7 == 0) store->flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Needed before the exit below, which runs no destructors: whatever the store still had
    // waiting would be lost.
    store->flush();
    // Ends the child without destructors or exit handlers. An ordinary return or exit could run
    // the test framework's own ending in the child, or the cleanup of the folder object copied
    // from the parent.
    _exit(0);
}

// The parameter is the number of processes playing at once.
class SharedSettingsFile : public ::testing::TestWithParam<int> {};

TEST_P(SharedSettingsFile, EveryProcessKeepsWhatItEarnedAndBought) {
    const int processes = GetParam();
    TempFolder folder;
    {
        // A foreign key that the keep-list resets remove.
        auto seed = SqliteSettingsStore::open(folder.path());
        // The scope closes this store before the first fork, because an SQLite connection must not
        // be carried into a child process.
        seed->write("foreign", 1);
    }
    std::vector<pid_t> children;
    for (int who = 0; who < processes; ++who) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0) << "cannot start a process";
        // The child does not come back from this call, so only the parent goes on to start the
        // next process.
        if (pid == 0) playSession(folder.path(), who);
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        // Each child is waited for before the file is opened, so the sums below are read when
        // nobody is writing any more.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a session failed, status " << status;
    }

    auto file = SqliteSettingsStore::open(folder.path());
    const int ownPurchases = kRounds / 2;
    // Each process earns 60 * 10 = 600 and spends 30 * 5 = 150. Two processes leave 2 * 450 - 50 =
    // 850 coins, four leave 1750. An earning lost, or the shared item paid twice, changes the sum.
    EXPECT_EQ(file->read("myCoin"),
              processes * (kRounds * kEarnedPerRound - ownPurchases * kItemPrice) - kSharedItemPrice)
        << "coins are every earning less every purchase, the shared item paid once";
    EXPECT_EQ(file->read("shared"), 1);
    for (int who = 0; who < processes; ++who)
        EXPECT_EQ(file->read("item" + std::to_string(who)), ownPurchases) << "purchases of process " << who;
    EXPECT_EQ(file->read("starts"), processes);
    EXPECT_EQ(file->read("best"), (processes - 1) * 1000 + kRounds) << "the best score is the highest of all";
    const std::int32_t toggle = file->read("toggle", -1);
    // Plain writes have no sum or maximum to check: whichever process saved last wins, so any of
    // their numbers is right, but -1 would mean the key is missing.
    EXPECT_TRUE(toggle >= 0 && toggle < processes) << "a toggle holds one process's last setting";
    EXPECT_FALSE(file->exists("foreign"));
}

INSTANTIATE_TEST_SUITE_P(Processes, SharedSettingsFile, ::testing::Values(2, 4),
                         [](const ::testing::TestParamInfo<int>& p) { return std::to_string(p.param) + "Processes"; });

// Two stores on one file in one process stand for two windows, so that each step can be placed.
struct TwoWindows {
    // Declared first so that it outlives both stores, which are destroyed before it.
    TempFolder folder;
    std::unique_ptr<BackgroundSettingsStore> first;
    std::unique_ptr<BackgroundSettingsStore> second;

    TwoWindows() {
        first = BackgroundSettingsStore::open(folder.path());
        first->write("myCoin", 100);
        // Saved before the second store opens, so both windows start from the same 100 coins.
        first->flush();
        second = BackgroundSettingsStore::open(folder.path());
    }
};

TEST(SharedSettingsFile, AWindowSeesTheOthersChangesAtItsNextLook) {
    for (const bool byFlush : {false, true}) {
        SCOPED_TRACE(byFlush ? "a scene change" : "a store shown");
        TwoWindows w;
        const std::uint64_t before = w.second->revision();
        w.first->addSaturating("myCoin", 415);
        w.first->flush();
        if (byFlush) {
            w.second->flush();
        } else {
            // A refresh may return before the look at the file is done, unlike a flush, so the
            // loop waits for the revision to move, for about a second at most.
            w.second->refresh();
            for (int i = 0; i < 200 && w.second->revision() == before; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // 100 + 415: the second window has written nothing itself, so the new balance can only
        // have come from the file.
        EXPECT_EQ(w.second->read("myCoin"), 515);
        EXPECT_NE(w.second->revision(), before) << "what shows the coins must know to draw them again";
    }
}

TEST(SharedSettingsFile, APurchaseThatNoLongerHoldsIsUndoneAndSaidSo) {
    struct Case {
        const char* what;
        std::int32_t price;
        const char* key;
    };
    // The two cases fail for different reasons. At a price of 80 the first purchase leaves 20
    // coins, too few for a second. At 10 it leaves 90, enough to pay again, so there only the item
    // already bought can refuse the purchase.
    for (const Case c : {Case{"the other window spent the coins", 80, "Free_weapon4"},
                         Case{"the other window bought the item", 10, "Theme3"}}) {
        SCOPED_TRACE(c.what);
        TwoWindows w;
        w.second->read("myCoin");  // the second window has seen the balance and the item unbought
        w.first->transaction([&] {
            ASSERT_TRUE(w.first->spend("myCoin", c.price));
            ASSERT_TRUE(w.first->replace(c.key, 0, 1));
        });
        w.first->flush();
        LogCapture log;
        // Succeeds on the second window's old view of 100 coins and no item; the conflict comes to
        // light when the flush below applies it to the file.
        w.second->transaction([&] {
            ASSERT_TRUE(w.second->spend("myCoin", c.price)) << "memory has not looked yet";
            ASSERT_TRUE(w.second->replace(c.key, 0, 1));
        });
        w.second->flush();
        // One price has gone, not two: the second window drops its own payment and takes over the
        // file's balance.
        EXPECT_EQ(w.second->read("myCoin"), 100 - c.price) << "paid once, by the first window";
        EXPECT_EQ(w.second->read(c.key), 1);
        EXPECT_EQ(w.second->unsaved().count, 1u);
        EXPECT_EQ(w.second->unsaved().reason, "another window of the game changed the same thing first");
        EXPECT_TRUE(log.contains("no longer held against the file"));
        // The loss is counted in the window whose purchase was refused, not in the one that made
        // it first.
        EXPECT_EQ(w.first->unsaved().count, 0u);
    }
}

TEST(SharedSettingsFile, AResetOrAFirstStartInOneWindowUndoesNothingOfTheOther) {
    TwoWindows w;
    w.second->read("myCoin");
    // These three changes reach the file before the second window acts, and it is not asked to
    // look again, so it works from what it saw before.
    w.first->addSaturating("myCoin", 330);
    w.first->replace("Free_weapon4", 0, 1);
    w.first->raiseTo("Arch_highScore", 900);
    w.first->flush();
    // The second window, still holding 100 coins and no weapon 4, goes back to its front page.
    w.second->transaction([&] {
        w.second->keepOnly({"myCoin", "Free_weapon4", "Arch_highScore", "isSoundOn"});
        w.second->writeIfAbsent("myCoin", 100000);
        // In the second window's memory the weapon is absent, so this write takes effect there. In
        // the file it is already 1, and storing the 0 would take the weapon away from the player.
        w.second->writeIfAbsent("Free_weapon4", 0);
        w.second->writeIfAbsent("isSoundOn", 1);
    });
    // 500 is a new best in this window's memory, but the file holds 900, and the higher of the two
    // must stay.
    w.second->raiseTo("Arch_highScore", 500);
    w.second->flush();
    const std::vector<std::pair<std::string, std::int32_t>> expected = {
        {"Arch_highScore", 900}, {"Free_weapon4", 1}, {"isSoundOn", 1}, {"myCoin", 430}};
    // The coins are 100 + 330 = 430: neither the old 100 nor the first-start 100000 has replaced
    // them.
    EXPECT_EQ(w.second->all(), expected);
    // The first window also has to take over what the second added, here isSoundOn, so that both
    // end with the same content.
    w.first->flush();
    EXPECT_EQ(w.first->all(), expected);
}

TEST(SharedSettingsFile, AFolderRemovedWhileTheGameRunsIsMadeAgainWithTheValues) {
    TempFolder parent;
    const std::string folder = parent.file("data");
    auto store = BackgroundSettingsStore::open(folder);
    store->write("myCoin", 5000);
    store->write("Theme2", 1);
    store->flush();
    // The database file goes with the folder while the store is still running, so the values saved
    // so far are left only in what the store holds itself.
    std::filesystem::remove_all(folder);
    LogCapture log;
    store->transaction([&] {
        ASSERT_TRUE(store->spend("myCoin", 500));
        store->replace("Theme3", 0, 1);
    });
    store->flush();
    EXPECT_TRUE(log.contains("is gone"));
    // Making the file again counts as a successful save, so the player is told of no loss.
    EXPECT_EQ(store->unsaved().count, 0u);
    auto reopened = SqliteSettingsStore::open(folder);
    const std::vector<std::pair<std::string, std::int32_t>> expected = {{"Theme2", 1}, {"Theme3", 1}, {"myCoin", 4500}};
    // Theme2 was saved before the removal and not touched since, so its presence shows that the
    // full content was written again and not just the latest change.
    EXPECT_EQ(reopened->all(), expected) << "the purchase made after the removal is in the new file";
}

TEST(SharedSettingsFile, ASettingsFileLinkedOutOfTheFolderIsOnlyRead) {
    TempFolder folder;
    TempFolder elsewhere;
    {
        auto outside = SqliteSettingsStore::open(elsewhere.path());
        outside->write("myCoin", 777);
    }
    const std::string target = elsewhere.file("settings.sqlite");
    std::filesystem::create_directories(folder.file("data"));
    // The data folder is a real one; just the settings file in it leads elsewhere.
    std::filesystem::create_symlink(target, folder.file("data/settings.sqlite"));
    // Size and time are taken once the store that made the file has closed, so a later difference
    // can only come from the session under test.
    const auto sizeBefore = std::filesystem::file_size(target);
    const auto timeBefore = std::filesystem::last_write_time(target);
    LogCapture log;
    {
        auto store = BackgroundSettingsStore::open(folder.file("data"));
        EXPECT_TRUE(store->readOnly());
        EXPECT_EQ(store->read("myCoin"), 777);
        store->addSaturating("myCoin", 10);
        // The change and the flush are what would write through the link if the store did not hold
        // back. The scope then closes the store before the target is looked at.
        store->flush();
    }
    EXPECT_TRUE(log.contains("is a link out of folder"));
    EXPECT_EQ(std::filesystem::file_size(target), sizeBefore);
    EXPECT_EQ(std::filesystem::last_write_time(target), timeBefore);
    // SQLite puts its write-ahead log beside the database it opens, so a log here would mean that
    // files were made in the other folder even with the settings unchanged.
    EXPECT_FALSE(std::filesystem::exists(target + "-wal"));
    EXPECT_EQ(SqliteSettingsStore::open(elsewhere.path())->read("myCoin"), 777);
}

// Every file SQLite may write beside the settings, as a link to a file of the player's elsewhere:
// that file is never written, whether the settings file is there already or made afresh.
TEST(SharedSettingsFile, NoFileBesideTheSettingsIsWrittenThroughALinkOutOfTheFolder) {
    // settingsThere decides whether a database is made before the link is placed, since opening an
    // existing file and making a new one may touch different side files.
    struct Case {
        const char* link;
        bool settingsThere;
    };
    for (const Case c : {Case{"settings.sqlite-wal", true}, Case{"settings.sqlite-shm", true},
                         Case{"settings.sqlite-journal", true}, Case{"settings.sqlite-journal", false},
                         Case{"settings.sqlite-wal", false}}) {
        SCOPED_TRACE(std::string(c.link) + (c.settingsThere ? ", the settings there" : ", no settings yet"));
        TempFolder folder;
        TempFolder elsewhere;
        const std::string data = folder.file("data");
        if (c.settingsThere) {
            auto seed = SqliteSettingsStore::open(data);
            seed->write("myCoin", 777);
        }
        // Needed when no settings were made first, as the folder then does not exist yet;
        // otherwise it changes nothing.
        std::filesystem::create_directories(data);
        const std::string victim = elsewhere.file("letter.txt");
        const std::string letter = "the player's own file\n";
        { std::ofstream(victim) << letter; }
        // The store that made the settings has closed by now, so its side files are gone and the
        // name is free; creating a link throws if the name is taken.
        std::filesystem::create_symlink(victim, data + "/" + c.link);
        {
            auto store = BackgroundSettingsStore::open(data);
            store->addSaturating("myCoin", 10);
            store->flush();
            if (c.settingsThere) {
                // 777 + 10: a planted link must not cost the player the settings already there or
                // the new change.
                EXPECT_EQ(store->read("myCoin"), 787);
            }
        }
        // Read after the store's scope has ended, so anything written while closing is caught too,
        // and in binary so that the bytes are compared as they are.
        std::ifstream in(victim, std::ios::binary);
        const std::string after{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(after, letter) << "the file the link leads to was written";
    }
}

}  // namespace
}  // namespace tvm
