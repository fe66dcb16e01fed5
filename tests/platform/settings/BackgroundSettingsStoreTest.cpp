// The store the game runs on: memory answers at once, the file catches up in the background, in
// order and a whole transaction at a time, and nothing of a change the file refuses stays behind.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/settings/BackgroundSettingsStore.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "tests/platform/settings/TempFolder.h"

namespace tvm {
namespace {

using Entries = std::vector<std::pair<std::string, std::int32_t>>;

// What the file holds, read through a connection of its own, as another program would.
Entries fileEntries(const std::string& file) {
    Entries rows;
    sqlite3* db = nullptr;
    // Read-only, so a missing file is an error here and is not created by the check itself.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file;
        // SQLite usually hands back a connection even when opening fails, and it still has to be
        // closed; closing null does nothing.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM settings ORDER BY key", -1, &s, nullptr), SQLITE_OK);
    // If the prepare failed, s is still null and the loop is skipped. Keys are read by byte count,
    // so their length does not depend on a terminator.
    while (s && sqlite3_step(s) == SQLITE_ROW)
        rows.emplace_back(std::string(static_cast<const char*>(sqlite3_column_blob(s, 0)),
                                      static_cast<std::size_t>(sqlite3_column_bytes(s, 0))),
                          sqlite3_column_int(s, 1));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

void execRaw(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    // message stays null when the statement succeeds, and sqlite3_free accepts null.
    sqlite3_free(message);
    sqlite3_close(db);
}

// Another process holding the file's write lock for as long as it lives.
class WriteLock {
public:
    explicit WriteLock(const std::string& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the
        // first write. Other connections can still read, which is how fileEntries looks at the
        // file while the lock is held.
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~WriteLock() { release(); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    // A null db_ marks the lock as given back, so the destructor does nothing after an explicit
    // release.
    void release() {
        if (!db_) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

TEST(BackgroundSettingsStore, TheFileFollowsEveryChangeInOrder) {
    // The same random mix of writes, clears and transactions (some thrown, some nested) on this store
    // and on the plain memory store: after each flush the file must hold exactly what memory shows.
    TempFolder folder;
    auto store = BackgroundSettingsStore::open(folder.path());
    ASSERT_FALSE(store->inMemory());
    MemorySettingsStore model;
    // A fixed seed gives the same sequence on every run, so a failing round can be repeated.
    std::mt19937 rng(0x5e771);
    // Just twelve keys, so that writes often land on a key that already has a value.
    auto key = [&] { return "key" + std::to_string(rng() % 12); };
    auto value = [&] { return static_cast<std::int32_t>(rng()); };
    for (int round = 0; round < 40; ++round) {
        for (int step = 0; step < 25; ++step) {
            // Out of 20: 0 to 11 is a plain write, 12 a clear, 13 to 19 a transaction. Within
            // those, 13 also clears, 16 throws in the nested part and 17 to 19 throw from the
            // outer one. Key and value are drawn before the branch so that both stores get the
            // same ones.
            const unsigned pick = rng() % 20;
            const std::string k = key();
            const std::int32_t v = value();
            if (pick < 12) {
                store->write(k, v);
                model.write(k, v);
            } else if (pick == 12) {
                store->clearAll();
                model.clearAll();
            } else {
                // A transaction: writes, maybe a clear and a nested part, maybe thrown away.
                const bool thrown = pick >= 17;
                const bool nestedThrown = pick == 16;
                // The same transaction runs on both stores through their common base, so any
                // difference afterwards comes from the stores.
                for (SettingsStore* s :
                     {static_cast<SettingsStore*>(store.get()), static_cast<SettingsStore*>(&model)}) {
                    try {
                        s->transaction([&] {
                            s->write(k, v);
                            if (pick == 13) s->clearAll();
                            // The nested error is caught inside the outer change, which then
                            // carries on. With pick 16 and key3, key3 and last must stay while
                            // key3n is undone. The outer throw uses logic_error, a type this
                            // handler does not catch.
                            try {
                                s->transaction([&] {
                                    s->write(k + "n", v ^ 1);
                                    if (nestedThrown) throw std::runtime_error("nested");
                                });
                            } catch (const std::runtime_error&) {
                            }
                            s->write("last", v);
                            if (thrown) throw std::logic_error("outer");
                        });
                    } catch (const std::logic_error&) {
                    }
                }
            }
        }
        // Memory is compared in every round, without a flush, so it has to be right while changes
        // may still be on their way to the file.
        ASSERT_EQ(store->all(), model.all()) << "round " << round;
        // Only rounds 3, 7, 11 and so on flush, which lets up to 100 steps pile up between two
        // looks at the file.
        if (round % 4 == 3) {
            store->flush();
            ASSERT_EQ(fileEntries(store->path()), model.all()) << "round " << round;
        }
    }
    store.reset();  // closing saves what is still waiting
    EXPECT_EQ(SqliteSettingsStore::open(folder.path())->all(), model.all());
}

TEST(BackgroundSettingsStore, ClosingSavesWhatIsWaitingAndReopeningReadsIt) {
    TempFolder folder;
    {
        auto store = BackgroundSettingsStore::open(folder.path());
        // Written before the clear, so it must not come back on reopening; that would mean the
        // order was lost.
        store->write("gone", 1);
        store->clearAll();
        // 500 writes to one key: only the last value, 500, may be found afterwards. Nothing here
        // calls flush, so the end of the scope has to save it.
        for (std::int32_t i = 1; i <= 500; ++i) store->write("isAlreadyOpen", i);
        store->transaction([&] {
            store->write("Free_weapon1", 3);
            store->write("Theme2", 1);
        });
    }
    auto reopened = BackgroundSettingsStore::open(folder.path());
    EXPECT_EQ(reopened->all(), (Entries{{"Free_weapon1", 3}, {"Theme2", 1}, {"isAlreadyOpen", 500}}));
}

TEST(BackgroundSettingsStore, ForeignValuesOutsideTheRangeReadClampedAndSaidSo) {
    TempFolder folder;
    // Opened and closed at once, just to create the file and its settings table for the raw insert
    // below.
    SqliteSettingsStore::open(folder.path());
    execRaw(folder.file("settings.sqlite"),
            "INSERT INTO settings VALUES('huge', 1099511627776), ('tiny', -1099511627776), ('edge', 2147483647)");
    // Capturing starts before the open, so that warnings given while the file is being read are
    // caught.
    LogCapture log;
    auto store = BackgroundSettingsStore::open(folder.path());
    // 1099511627776 is 2 to the 40th and does not fit 32 bits, so it reads as the largest value,
    // and its negative as the smallest. 2147483647 is exactly the largest that fits and must pass
    // without a warning.
    EXPECT_EQ(store->all(), (Entries{{"edge", std::numeric_limits<std::int32_t>::max()},
                                     {"huge", std::numeric_limits<std::int32_t>::max()},
                                     {"tiny", std::numeric_limits<std::int32_t>::min()}}));
    EXPECT_TRUE(log.contains("\"huge\" holds 1099511627776"));
    EXPECT_TRUE(log.contains("\"tiny\" holds -1099511627776"));
    EXPECT_FALSE(log.contains("\"edge\""));
}

TEST(BackgroundSettingsStore, ARefusedChangeIsDroppedWholeAndMemoryFollowsTheFile) {
    TempFolder folder;
    // The temporary store closes at the end of this statement, so 100 is in the file before the
    // trigger exists.
    BackgroundSettingsStore::open(folder.path())->write("myCoin", 100);
    const std::string file = folder.file("settings.sqlite");
    // Another program's trigger stands in for any write the database refuses.
    execRaw(file,
            "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'poison' BEGIN SELECT RAISE(ABORT, "
            "'refused'); END");
    struct Case {
        const char* what;
        bool heldBack;  // the changes wait for a lock, so the writer takes them together
    };
    for (const Case c : {Case{"saved as they come", false}, Case{"saved together after a lock", true}}) {
        SCOPED_TRACE(c.what);
        auto store = BackgroundSettingsStore::open(folder.path());
        LogCapture log;
        {
            // Taken after the store is open and given back at the end of this block, before the
            // flush, which could save nothing while the file is locked.
            std::optional<WriteLock> lock;
            if (c.heldBack) lock.emplace(file);
            store->write("before", 1);
            store->transaction([&] {
                store->write("myCoin", 70);
                store->write("poison", 1);
                store->write("Free_weapon3", 1);
            });
            store->write("after", 2);
            EXPECT_EQ(store->read("myCoin"), 70) << "memory answers before the file does";
        }
        store->flush();
        EXPECT_TRUE(log.contains("could not store \"poison\" = 1"));
        EXPECT_TRUE(log.contains("undone, so the settings are back to what the file holds"));
        // RAISE(ABORT) undoes just the failing insert and leaves a surrounding SQL transaction
        // open. That myCoin is 100 again, not 70, and Free_weapon3 is absent shows the whole
        // transaction was taken back, while the separate writes on either side of it survive.
        const Entries expected = {{"after", 2}, {"before", 1}, {"myCoin", 100}};
        EXPECT_EQ(store->all(), expected) << "memory kept a change the file refused";
        EXPECT_EQ(fileEntries(file), expected);
        // Puts the file back to myCoin = 100 alone for the next case; the store saves this when it
        // closes at the end of the loop body.
        store->clearAll();
        store->write("myCoin", 100);
    }
}

TEST(BackgroundSettingsStore, ALockedFileKeepsTheChangesWaitingInOrder) {
    TempFolder folder;
    auto store = BackgroundSettingsStore::open(folder.path());
    store->write("myCoin", 100);
    // Makes sure 100 is in the file before the lock is taken, as the check under the lock expects
    // to find it there.
    store->flush();
    const std::string file = folder.file("settings.sqlite");
    LogCapture log;
    WriteLock lock(file);
    // The order matters in the result: 50 is wiped by the clear, 40 is replaced by the later 30,
    // and Theme1 survives because it comes after the clear.
    store->write("myCoin", 50);
    store->transaction([&] {
        store->clearAll();
        store->write("myCoin", 40);
        store->write("Theme1", 1);
    });
    store->write("myCoin", 30);
    store->flush();  // returns once the file is found locked, without saving or dropping anything
    EXPECT_TRUE(log.contains("is locked by another program"));
    EXPECT_EQ(store->all(), (Entries{{"Theme1", 1}, {"myCoin", 30}}));
    EXPECT_EQ(fileEntries(file), (Entries{{"myCoin", 100}}));
    lock.release();
    // The changes kept since the lock are saved by this second flush; none of them is written
    // again by the test.
    store->flush();
    EXPECT_EQ(fileEntries(file), (Entries{{"Theme1", 1}, {"myCoin", 30}}));
    EXPECT_TRUE(log.contains("is free again"));
    // Waiting for a lock is not a failed save, so that message must not appear.
    EXPECT_FALSE(log.contains("could not save"));
}

TEST(BackgroundSettingsStore, ClosingGivesUpOnAFileThatStaysLockedAndSaysSo) {
    TempFolder folder;
    BackgroundSettingsStore::open(folder.path())->write("myCoin", 100);
    const std::string file = folder.file("settings.sqlite");
    LogCapture log;
    {
        WriteLock lock(file);
        auto store = BackgroundSettingsStore::open(folder.path());
        store->write("myCoin", 50);
        // The store closes while the lock is still held, so closing has to stop waiting by itself
        // or the test would hang here.
        store.reset();
    }
    EXPECT_TRUE(log.contains("stayed locked by another program; did not save the last 1 change made in the game"));
    EXPECT_EQ(fileEntries(file), (Entries{{"myCoin", 100}}));
}

// Records what the engine asks of the store.
class CountingStore final : public SettingsStore {
public:
    using SettingsStore::read;
    std::int32_t read(std::string_view key, std::int32_t fallback) const override { return inner.read(key, fallback); }
    void write(std::string_view key, std::int32_t value) override { inner.write(key, value); }
    bool exists(std::string_view key) const override { return inner.exists(key); }
    void clearAll() override { inner.clearAll(); }
    void transaction(const std::function<void()>& change) override { inner.transaction(change); }
    std::vector<std::pair<std::string, std::int32_t>> all() const override { return inner.all(); }
    // Counted only, not passed on to inner.
    void flush() override { ++flushes; }

    MemorySettingsStore inner;
    int flushes = 0;
};

TEST(BackgroundSettingsStore, EverySceneChangeFlushes) {
    Engine engine;
    CountingStore store;
    engine.setSettings(&store);
    engine.scenes().add("A", [](Scene&) {});
    engine.scenes().add("B", [](Scene&) {});
    ASSERT_TRUE(engine.loadSceneNow("A"));
    // loadSceneNow changes the scene within the call, so its flush is counted before any frame has
    // run.
    EXPECT_EQ(store.flushes, 1);
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(store.flushes, 1) << "a frame without a scene change flushed";
    ASSERT_TRUE(engine.loadScene("B"));
    // The change asked for with loadScene is checked after a frame has run, when exactly one more
    // flush must have been counted.
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(store.flushes, 2);
}

}  // namespace
}  // namespace tvm
