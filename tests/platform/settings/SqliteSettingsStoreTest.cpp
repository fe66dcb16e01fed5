// What only the file-backed store has to get right: keeping data across restarts, surviving damaged
// files and unusable folders, values from other writers, and failures that must not pass for success.

#include "platform/core/Log.h"
#include "platform/settings/BackgroundSettingsStore.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "tests/platform/settings/TempFolder.h"
#include "tests/platform/settings/Unprivileged.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tvm {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, std::int32_t>>;

// A file that cannot be opened gives an empty string, so a missing file and an empty one look the
// same to the caller.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes can be read by whatever
// runs next. A failed write is not reported.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The generator's sequence is fixed by the C++ standard, so the same seed gives the same bytes in
// each run.
std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (auto& b : bytes) b = static_cast<char>(rng() & 0xff);
    return bytes;
}

// Runs SQL on the file directly, as another program would.
void execRaw(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper alone. A caller that must not go on has to check
    // HasFatalFailure itself.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    // EXPECT, not ASSERT, so that the message is freed and the connection closed even when the SQL
    // fails. Freeing a null message does nothing.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// The result also holds log files that were moved aside, since they share the prefix, and comes in
// no particular order.
std::vector<std::string> asideFiles(const TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // test for the prefix.
        if (name.rfind("settings.sqlite.damaged-", 0) == 0) names.push_back(name);
    }
    return names;
}

TEST(SqliteSettingsStore, KeepsEveryKindOfChangeAcrossReopen) {
    TempFolder folder;
    {
        auto store = SqliteSettingsStore::open(folder.path());
        EXPECT_FALSE(store->inMemory());
        EXPECT_EQ(store->path(), folder.file("settings.sqlite"));
        store->write("gone", 1);
        store->clearAll();
        store->write("myCoin", 100);
        store->write("myCoin", 120);
        // The block's end destroys the store right after this, so the reopened one has to take its
        // data from the file.
        store->transaction([&] {
            store->write("Free_weapon1", 3);
            store->write("Theme2", 1);
        });
    }
    auto reopened = SqliteSettingsStore::open(folder.path());
    EXPECT_EQ(reopened->all(), (Entries{{"Free_weapon1", 3}, {"Theme2", 1}, {"myCoin", 120}}));
    reopened->clearAll();
    // Destroys this store first, so that the next line reads the cleared state from the file
    // through a new one.
    reopened.reset();
    EXPECT_TRUE(SqliteSettingsStore::open(folder.path())->all().empty());
}

TEST(SqliteSettingsStore, FileUsesTheDocumentedLayout) {
    // Other tools read this file, so its table and journal mode are part of the contract.
    TempFolder folder;
    // The temporary store is destroyed at the end of this statement, so the raw connection below
    // opens a file that nobody else holds.
    SqliteSettingsStore::open(folder.path())->write("k", 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(folder.file("settings.sqlite").c_str(), &db), SQLITE_OK);
    // Returns the first column of the first row, or an empty string if the SQL fails or yields no
    // row. The text is copied before finalize, because SQLite's pointer is not valid after it.
    auto text = [&](const char* sql) {
        sqlite3_stmt* s = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return result;
    };
    // SQLite keeps the text of the CREATE statement, so this comparison also fails on a mere
    // change of spacing or column order.
    EXPECT_EQ(text("SELECT sql FROM sqlite_master WHERE name = 'settings'"),
              "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID");
    // Write-ahead logging is recorded in the file itself, so a connection that never asked for it
    // still reports "wal".
    EXPECT_EQ(text("PRAGMA journal_mode"), "wal");
    sqlite3_close(db);
}

TEST(SqliteSettingsStore, ForeignValuesOutsideTheRangeReadClamped) {
    TempFolder folder;
    // Opened and closed at once, just to create the table that the raw INSERT needs.
    SqliteSettingsStore::open(folder.path());
    // 1099511627776 is 2 to the power of 40, far outside 32 bits. 12.75 stays a real number in the
    // INTEGER column, because SQLite converts a real there only when nothing is lost.
    execRaw(folder.file("settings.sqlite"),
            "INSERT INTO settings VALUES('huge', 1099511627776), ('tiny', -1099511627776), ('real', 12.75), ('edge', 2147483647)");
    LogCapture log;
    auto store = SqliteSettingsStore::open(folder.path());
    EXPECT_EQ(store->read("huge"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store->read("huge"), std::numeric_limits<std::int32_t>::max());
    // The key exists, so a value out of range must be clamped and not replaced by the fallback 5.
    EXPECT_EQ(store->read("tiny", 5), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->read("real"), 12);
    EXPECT_EQ(store->read("edge"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store->all(), (Entries{{"edge", std::numeric_limits<std::int32_t>::max()},
                                     {"huge", std::numeric_limits<std::int32_t>::max()},
                                     {"real", 12},
                                     {"tiny", std::numeric_limits<std::int32_t>::min()}}));
    EXPECT_TRUE(log.contains("\"huge\" holds 1099511627776"));
    // 2147483647 is exactly the largest 32-bit value. It fits without clamping, so it must not be
    // reported.
    EXPECT_FALSE(log.contains("\"edge\""));
}

// The suffixes are added to "settings.sqlite" before the store opens and to the new name
// afterwards, with the empty suffix meaning the main file. Files in keptBytes are compared byte
// for byte; those in alsoMoved need only exist.
struct DamageCase {
    const char* what;
    std::function<void(const TempFolder&)> damage;
    std::vector<std::string> keptBytes;  // suffixes of settings.sqlite whose bytes must survive aside
    std::vector<std::string> alsoMoved;  // suffixes that must go aside too (SQLite may rewrite them)
};

TEST(SqliteSettingsStore, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    const std::vector<DamageCase> cases = {
        {"garbage bytes", [](const TempFolder& f) { writeBytes(f.file("settings.sqlite"), randomBytes(8192, 1)); }, {""}, {}},
        {"garbage with its log files",
         [](const TempFolder& f) {
             writeBytes(f.file("settings.sqlite"), randomBytes(4096, 2));
             writeBytes(f.file("settings.sqlite-wal"), randomBytes(5000, 3));
             writeBytes(f.file("settings.sqlite-shm"), randomBytes(32768, 4));
         },
         {"", "-wal"},
         {"-shm"}},
        {"a damaged page",
         [](const TempFolder& f) {
             {
                 auto store = SqliteSettingsStore::open(f.path());
                 store->transaction([&] {
                     // 400 rows make the file large enough to have a page to overwrite that lies
                     // well behind its header.
                     for (int i = 0; i < 400; ++i) store->write("key number " + std::to_string(i), i);
                 });
             }
             // The store was closed by the block above, so its rows have been moved from the
             // write-ahead log into the main file. Read earlier, this file could lack them.
             std::string bytes = readBytes(f.file("settings.sqlite"));
             ASSERT_GT(bytes.size(), 4u * 4096u);
             // Overwrites bytes 8192 to 12287 and leaves the file header at the start intact, so
             // the file still looks like a database and the damage shows only when its content is
             // examined.
             bytes.replace(2 * 4096, 4096, randomBytes(4096, 5));
             writeBytes(f.file("settings.sqlite"), bytes);
         },
         {""},
         {}},
        {"another program's table",
         [](const TempFolder& f) { execRaw(f.file("settings.sqlite"), "CREATE TABLE settings(name TEXT, amount REAL)"); },
         {""},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        c.damage(folder);
        // An ASSERT that fails inside a damage function leaves only that function, so the test has
        // to stop here by itself.
        if (::testing::Test::HasFatalFailure()) return;
        std::vector<std::string> original;
        // Has to happen before open, which moves these files away.
        for (const auto& suffix : c.keptBytes) original.push_back(readBytes(folder.file("settings.sqlite" + suffix)));

        LogCapture log;
        auto store = SqliteSettingsStore::open(folder.path());
        EXPECT_FALSE(store->inMemory());
        EXPECT_TRUE(store->all().empty());

        const auto aside = asideFiles(folder);
        ASSERT_FALSE(aside.empty());
        // The log files carry the main file's new name plus "-wal" or "-shm", so the shortest name
        // belongs to the main file.
        const std::string asideMain =
            *std::min_element(aside.begin(), aside.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
        for (std::size_t i = 0; i < c.keptBytes.size(); ++i)
            EXPECT_TRUE(readBytes(folder.file(asideMain + c.keptBytes[i])) == original[i])
                << "settings.sqlite" << c.keptBytes[i] << " changed on its way aside";
        for (const auto& suffix : c.alsoMoved) EXPECT_TRUE(fs::exists(folder.file(asideMain + suffix))) << suffix;
        bool named = false;
        // One single line must name both paths. The closing quote is part of the search because
        // the new name begins with the old path: without it, the new name alone would satisfy both
        // conditions.
        for (const auto& line : log.lines())
            named = named || (line.find(folder.file("settings.sqlite") + "\"") != std::string::npos &&
                              line.find(folder.file(asideMain) + "\"") != std::string::npos);
        EXPECT_TRUE(named) << "no log line names both the file and where it went";

        store->write("myCoin", 20);
        store.reset();
        EXPECT_EQ(SqliteSettingsStore::open(folder.path())->read("myCoin"), 20);
        // An unchanged number of files aside shows that reopening accepted the fresh file.
        EXPECT_EQ(asideFiles(folder).size(), aside.size()) << "the fresh store was judged damaged";
    }
}

TEST(SqliteSettingsStore, SecondDamageDoesNotOverwriteTheFirstOneAside) {
    TempFolder folder;
    // Plain text is no SQLite database, so open has to move it aside. The two texts differ so that
    // each can be recognised later.
    writeBytes(folder.file("settings.sqlite"), "first damaged file");
    SqliteSettingsStore::open(folder.path());
    writeBytes(folder.file("settings.sqlite"), "second damaged file");
    SqliteSettingsStore::open(folder.path());
    std::vector<std::string> contents;
    for (const auto& name : asideFiles(folder)) contents.push_back(readBytes(folder.file(name)));
    // Directory order is not fixed, so the contents are sorted before the comparison. Had both
    // moves used the same name, only one text would be left.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damaged file", "second damaged file"}));
}

TEST(SqliteSettingsStore, UnusableFolderFallsBackToMemory) {
    struct FolderCase {
        const char* what;
        // Prepares the temporary folder and returns the path that the store is asked to open.
        std::function<std::string(const TempFolder&)> make;
    };
    // Permissions do not stop root.
    if (rerunUnprivileged()) return;
    const std::vector<FolderCase> cases = {
        {"below a regular file",
         [](const TempFolder& f) {
             writeBytes(f.file("plain"), "x");
             return f.file("plain") + "/settings";
         }},
        {"a regular file", [](const TempFolder& f) {
             writeBytes(f.file("plain"), "x");
             return f.file("plain");
         }},
        {"read-only folder",
         [](const TempFolder& f) {
             fs::create_directory(f.file("locked"));
             // Reading and entering stay allowed, but without write permission no file can be
             // created inside.
             fs::permissions(f.file("locked"), fs::perms::owner_read | fs::perms::owner_exec);
             return f.file("locked");
         }},
        {"empty path", [](const TempFolder&) { return std::string(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string target = c.make(folder);
        LogCapture log;
        auto store = SqliteSettingsStore::open(target);
        // Even a failed open has to return a store, as callers use the result straight away.
        // ASSERT stops here because the lines below would dereference a null pointer.
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->inMemory());
        EXPECT_TRUE(log.contains("cannot use folder \"" + target + "\""));
        EXPECT_TRUE(log.contains("in memory only"));
        store->write("isSoundOn", 1);
        store->transaction([&] { store->write("myCoin", 5); });
        EXPECT_EQ(store->all(), (Entries{{"isSoundOn", 1}, {"myCoin", 5}}));
        // The fallback must not put its file into the temporary folder in place of the unusable
        // target.
        EXPECT_FALSE(fs::exists(folder.file("settings.sqlite")));
    }
}

// Sorted, so that two listings of an unchanged folder compare equal whatever order the system
// returns.
std::vector<std::string> folderListing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct ReadOnlyCase {
    const char* what;
    bool fileReadOnly;
    bool folderReadOnly;
    bool logToReplay;  // the last change still sits in the write-ahead log, as after a crash
};

const std::vector<ReadOnlyCase> kReadOnlyCases = {
    {"read-only file", true, false, false},
    {"read-only folder", false, true, false},
    {"read-only file in a read-only folder", true, true, false},
    {"read-only folder, last change still in the log", false, true, true},
    {"read-only file, last change still in the log", true, false, true},
};

// In key order, to match all(). isSoundOn is stored as 0 on purpose of the check with exists: its
// value alone could not be told from an absent key.
const Entries kKeptEntries = {{"isSoundOn", 0}, {"myCoin", 1234}};

// Stores kKeptEntries in folder, with the last change left in the write-ahead log when asked, then
// takes away write permission as the case says.
void prepareReadOnly(const TempFolder& folder, const ReadOnlyCase& c) {
    SqliteSettingsStore::open(folder.path())->write("isSoundOn", 0);
    if (c.logToReplay) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(folder.file("settings.sqlite").c_str(), &db), SQLITE_OK);
        // Normally the last connection to close copies the write-ahead log into the database and
        // deletes it. This switch prevents that, so the INSERT below stays in the "-wal" file as
        // if the writer had been killed.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(sqlite3_exec(db, "INSERT INTO settings VALUES('myCoin', 1234)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        // Makes sure the change really sits in the log; otherwise these rows would test the same
        // as those without one.
        ASSERT_GT(fs::file_size(folder.file("settings.sqlite-wal")), 0u);
    } else {
        SqliteSettingsStore::open(folder.path())->write("myCoin", 1234);
        // Closing the store should have emptied and removed the log, which leaves both entries in
        // the main file.
        ASSERT_FALSE(fs::exists(folder.file("settings.sqlite-wal")));
    }
    // fs::permissions replaces the whole mode here, so the owner keeps nothing but the rights
    // named.
    if (c.fileReadOnly) fs::permissions(folder.file("settings.sqlite"), fs::perms::owner_read);
    // Without write permission on the folder, SQLite cannot create its "-wal" and "-shm" files
    // beside the database.
    if (c.folderReadOnly) fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
}

TEST(SqliteSettingsStore, IntactReadOnlyFileIsReadAndLeftAsItIs) {
    // Permissions do not stop root.
    if (rerunUnprivileged()) return;
    for (const auto& c : kReadOnlyCases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        prepareReadOnly(folder, c);
        if (::testing::Test::HasFatalFailure()) return;
        // Taken after the setup and before the first open, so that the checks at the end cover
        // both stores opened in between.
        const std::string bytes = readBytes(folder.file("settings.sqlite"));
        const auto listing = folderListing(folder.path());
        {
            LogCapture log;
            auto store = SqliteSettingsStore::open(folder.path());
            EXPECT_FALSE(store->inMemory());
            EXPECT_TRUE(store->readOnly());
            EXPECT_TRUE(log.contains("read-only: changes will not be saved")) << "no clear line says why changes are not kept";
            // In the rows with a log, myCoin = 1234 exists only there, so this holds only if the
            // log's content is read although the database cannot be written.
            EXPECT_EQ(store->all(), kKeptEntries);
            EXPECT_EQ(store->read("myCoin"), 1234);
            EXPECT_TRUE(store->exists("isSoundOn"));
            store->write("myCoin", 5);
            // write returns nothing the test could check, so the log line is what tells a refused
            // change from a kept one.
            EXPECT_TRUE(log.contains("could not store \"myCoin\" = 5")) << "a write that cannot be kept passed for success";
            EXPECT_EQ(store->read("myCoin"), 1234);
        }
        {
            // The game's store carries on with the file's values and keeps the session's changes in memory.
            LogCapture log;
            auto store = BackgroundSettingsStore::open(folder.path());
            EXPECT_FALSE(store->inMemory());
            EXPECT_TRUE(store->readOnly());
            EXPECT_TRUE(log.contains("kept until it closes, not saved"));
            EXPECT_EQ(store->all(), kKeptEntries);
            // 1234 + 20 = 1254 is held in memory. It must still be there after flush, while the
            // byte comparison below shows that the file did not receive it.
            store->addSaturating("myCoin", 20);
            store->flush();
            EXPECT_EQ(store->read("myCoin"), 1254);
        }
        EXPECT_TRUE(asideFiles(folder).empty()) << "an intact file was moved aside";
        EXPECT_TRUE(readBytes(folder.file("settings.sqlite")) == bytes) << "the read-only file changed";
        // Runs after both stores were destroyed, so it catches a copy or log file that either of
        // them failed to remove.
        EXPECT_EQ(folderListing(folder.path()), listing) << "files were left beside the read-only file";
    }
}

TEST(SqliteSettingsStore, RefusedWriteIsLoggedAndDropsItsWholeTransaction) {
    TempFolder folder;
    // Creates the table as well, which the trigger needs to attach to.
    SqliteSettingsStore::open(folder.path())->write("myCoin", 100);
    // Another program's trigger stands in for any write the database refuses.
    execRaw(folder.file("settings.sqlite"),
            "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'poison' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto store = SqliteSettingsStore::open(folder.path());
    {
        LogCapture log;
        store->write("poison", 1);
        EXPECT_TRUE(log.contains("could not store \"poison\" = 1"));
        EXPECT_FALSE(store->exists("poison"));
    }
    {
        LogCapture log;
        bool ranToTheEnd = false;
        store->transaction([&] {
            store->write("myCoin", 70);
            // The refused write stands between accepted ones, so the drop must reach back to
            // myCoin and also cover the later write and the nested transaction.
            store->write("poison", 1);
            store->write("Free_weapon3", 1);
            store->transaction([&] { store->write("Theme1", 1); });
            ranToTheEnd = true;
        });
        // The refusal does not surface as an exception: the function runs to its end, and the log
        // tells that nothing was kept.
        EXPECT_TRUE(ranToTheEnd);
        EXPECT_TRUE(log.contains("transaction was dropped"));
    }
    EXPECT_EQ(store->all(), (Entries{{"myCoin", 100}}));
    // The same change that was dropped above must succeed now, which shows that no half-open
    // transaction was left behind.
    store->transaction([&] { store->write("myCoin", 70); });
    store.reset();
    EXPECT_EQ(SqliteSettingsStore::open(folder.path())->all(), (Entries{{"myCoin", 70}}));
}

TEST(SqliteSettingsStore, WritesBlockedByAnotherProcessAreLoggedNotFaked) {
    TempFolder folder;
    auto store = SqliteSettingsStore::open(folder.path());
    store->write("myCoin", 100);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(folder.file("settings.sqlite").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write and holds it
    // until the ROLLBACK. In write-ahead mode readers are not blocked, so the store can still read
    // 100 meanwhile.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        store->write("myCoin", 50);
        EXPECT_TRUE(log.contains("could not store \"myCoin\" = 50"));
        bool ran = false;
        store->transaction([&] {
            ran = true;
            store->write("myCoin", 40);
        });
        // If the transaction cannot start, its function is not called at all, so nothing in it can
        // act as though its writes had been kept.
        EXPECT_FALSE(ran);
        EXPECT_TRUE(log.contains("could not start a transaction"));
        EXPECT_EQ(store->read("myCoin"), 100);
    }
    // Releases the write lock, after which the same write of 50 that was refused before has to go
    // through.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store->write("myCoin", 50);
    EXPECT_EQ(store->read("myCoin"), 50);
}

}  // namespace
}  // namespace tvm
