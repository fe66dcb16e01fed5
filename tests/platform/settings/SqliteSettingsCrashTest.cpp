// A writer process killed at random moments must never lose a change it saw saved (on return, or
// after a flush), nor leave half of a multi-key change behind.

#include "platform/core/Log.h"
#include "platform/settings/BackgroundSettingsStore.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "tests/platform/settings/TempFolder.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace tvm {
namespace {

// These keys get the same value in one transaction, so two different values among them would show
// a change cut in half.
constexpr int kGroupSize = 28;
constexpr int kRounds = 16;
constexpr auto kMaxKillDelay = std::chrono::milliseconds(120);
// Looked at only between rounds: a slow machine runs fewer rounds, and a round already begun still
// finishes.
constexpr auto kTimeBudget = std::chrono::seconds(8);

std::string groupKey(int i) { return "group" + std::to_string(i); }

struct WriterKind {
    const char* name;
    std::function<std::unique_ptr<SettingsStore>(const std::string&)> open;
    int flushEvery;  // iterations between flushes, after which the child reports; 0: every change is durable at once
};

// The child's whole life: it never returns into the test framework. It reports the iterations it
// knows to be saved: every one for a store that saves at once, the last one before each flush otherwise.
[[noreturn]] void runWriter(const WriterKind& kind, const std::string& folder, int reportFd) {
    Log::setConsole(false);
    auto store = kind.open(folder);
    // Ends a child whose parent died before killing it. The longest kill delay is 120 ms, so a
    // normal round is over long before; a writer that did get here would fail the WIFSIGNALED
    // check.
    const auto stopAt = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto writeGroup = [&](std::int32_t iteration) {
        store->transaction([&] {
            for (int k = 0; k < kGroupSize; ++k) store->write(groupKey(k), iteration);
        });
    };
    // The last writer may have been killed between the counter and its group: finish that group
    // first, so that the group never falls two behind the counter.
    const std::int32_t resumed = store->read("counter");
    // With counter 8 and group 7 this writes group 8 before the loop sets counter 9. Without it a
    // second kill, right after that counter, would leave 9 and 7.
    if (store->read(groupKey(0)) != resumed) writeGroup(resumed);
    for (std::int32_t iteration = resumed + 1; std::chrono::steady_clock::now() < stopAt; ++iteration) {
        store->write("counter", iteration);
        writeGroup(iteration);
        if (kind.flushEvery > 0) {
            // Tests the number itself, not the steps since the start: with flushEvery 7, a writer
            // that resumes from 12 reports first at 14.
            if (iteration % kind.flushEvery != 0) continue;
            store->flush();
        }
        // Four bytes go into a pipe in one piece. The parent reads only after the kill, so a full
        // pipe just holds the writer here until then. _exit leaves without running the exit
        // handlers and destructors copied from the test process.
        if (::write(reportFd, &iteration, sizeof iteration) != static_cast<ssize_t>(sizeof iteration)) _exit(2);
    }
    _exit(0);
}

// Reads every report until the child's end of the pipe closes and returns the last one (0 if none).
std::int32_t lastReport(int fd) {
    std::int32_t last = 0;
    std::vector<char> pending;
    char buffer[4096];
    // Comes to its end only when every write end is closed, so the caller must have closed its own
    // copy and the child must be gone.
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending.insert(pending.end(), buffer, buffer + n);
    }
    // Rounds down to whole reports: 10 bytes give 10 / 4 * 4 = 8, and bytes 4 to 7 are the last
    // report.
    const std::size_t whole = pending.size() / sizeof last * sizeof last;
    if (whole > 0) std::memcpy(&last, pending.data() + whole - sizeof last, sizeof last);
    return last;
}

class SettingsCrash : public ::testing::TestWithParam<WriterKind> {};

// The folder outlives the rounds, so each writer starts from what the killed one before it left. A
// round forks, kills, reaps, reads the reports and then compares them with the file.
TEST_P(SettingsCrash, KilledWriterNeverLosesOrSplitsACommittedChange) {
    TempFolder folder;
    std::mt19937 rng(0x7153);
    std::uniform_int_distribution<int> delayMs(0, static_cast<int>(kMaxKillDelay.count()));
    const auto deadline = std::chrono::steady_clock::now() + kTimeBudget;
    std::int32_t reportedSoFar = 0;
    std::int32_t previousCounter = 0;

    for (int round = 0; round < kRounds && std::chrono::steady_clock::now() < deadline; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            runWriter(GetParam(), folder.path(), fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Reaping first makes sure the writer is gone, and its file locks with it, before the
        // store is opened below.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;
        const std::int32_t reported = lastReport(fds[0]);
        ::close(fds[0]);
        // A writer killed before its first report gives 0, which must not lower what earlier
        // rounds have shown to be saved.
        if (reported > 0) reportedSoFar = reported;

        LogCapture log;
        // Opened as the plain SQLite store for both kinds of writer, because the check is on what
        // reached the file.
        auto store = SqliteSettingsStore::open(folder.path());
        EXPECT_FALSE(store->inMemory());
        EXPECT_FALSE(log.contains("could not be used")) << "a killed writer left a file judged damaged";
        const std::int32_t counter = store->read("counter");
        // Not an equality: a kill can land after a change is saved and before it is reported.
        EXPECT_GE(counter, reportedSoFar) << "a committed write was lost";
        EXPECT_GE(counter, previousCounter);
        const std::int32_t group = store->read(groupKey(0));
        for (int k = 1; k < kGroupSize; ++k) ASSERT_EQ(store->read(groupKey(k)), group) << "half a transaction survived";
        EXPECT_GE(group, reportedSoFar) << "a committed transaction was lost";
        // The counter is written before its group, so a kill between the two leaves, say, counter
        // 9 and group 8.
        EXPECT_TRUE(group == counter || group == counter - 1) << "group " << group << ", counter " << counter;
        previousCounter = counter;
    }
    // Without a single report, the comparisons with reportedSoFar would be against 0 and prove
    // nothing.
    EXPECT_GT(reportedSoFar, 0) << "the writer never got to commit anything";
}

INSTANTIATE_TEST_SUITE_P(Stores, SettingsCrash,
                         ::testing::Values(WriterKind{"Sqlite",
                                                      [](const std::string& folder) -> std::unique_ptr<SettingsStore> {
                                                          return SqliteSettingsStore::open(folder);
                                                      },
                                                      0},
                                           WriterKind{"Background",
                                                      [](const std::string& folder) -> std::unique_ptr<SettingsStore> {
                                                          return BackgroundSettingsStore::open(folder);
                                                      },
                                                      7}),
                         [](const ::testing::TestParamInfo<WriterKind>& kind) { return std::string(kind.param.name); });

// Three games on one file, each killed at random moments and started again: every earning and
// purchase reaches the coins exactly once, and none a game saw saved is lost.
constexpr int kSharers = 3;
constexpr std::int32_t kEarning = 10;
constexpr std::int32_t kPrice = 7;

std::string sharerKey(const char* what, int who) { return what + std::to_string(who); }

[[noreturn]] void runSharer(const std::string& folder, int who, int reportFd) {
    Log::setConsole(false);
    auto store = BackgroundSettingsStore::open(folder);
    for (std::int32_t i = 1;; ++i) {
        // Coins and count change in one transaction; a kill between two separate ones would break
        // the sum the test checks.
        store->transaction([&] {
            store->addSaturating("myCoin", kEarning);
            store->addSaturating(sharerKey("earned", who), 1);
        });
        if (i % 3 == 0) {
            store->transaction([&] {
                if (store->spend("myCoin", kPrice)) store->addSaturating(sharerKey("bought", who), 1);
            });
        }
        if (i % 5 == 0) {
            store->flush();
            // What the file holds: a flush that finds the file locked for long returns before saving.
            const std::int32_t earned = SqliteSettingsStore::open(folder)->read(sharerKey("earned", who));
            // The count read back is reported, not i: the count goes on from earlier rounds, while
            // i starts at 1 again.
            if (::write(reportFd, &earned, sizeof earned) != static_cast<ssize_t>(sizeof earned)) _exit(2);
        }
    }
}

TEST(SettingsCrash, KilledGamesSharingAFileNeverLoseOrRepeatAnEarningOrAPurchase) {
    TempFolder folder;
    std::mt19937 rng(0x26);
    std::uniform_int_distribution<int> delayMs(20, 150);
    const auto deadline = std::chrono::steady_clock::now() + kTimeBudget;
    std::int32_t flushedEarned[kSharers] = {};
    for (int round = 0; round < 6 && std::chrono::steady_clock::now() < deadline; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t children[kSharers];
        int reads[kSharers];
        for (int who = 0; who < kSharers; ++who) {
            int fds[2];
            ASSERT_EQ(::pipe(fds), 0);
            children[who] = ::fork();
            ASSERT_GE(children[who], 0);
            if (children[who] == 0) {
                ::close(fds[0]);
                runSharer(folder.path(), who, fds[1]);
            }
            ::close(fds[1]);
            // The write end was closed just above, before the next fork, so later games do not
            // inherit it and hold this pipe open for lastReport().
            reads[who] = fds[0];
        }
        for (int who = 0; who < kSharers; ++who) {
            // The delays add up: the first game is killed after 20 to 150 ms, the third after 60
            // to 450 ms, so the games left go on using a file that a killed one was writing.
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
            ::kill(children[who], SIGKILL);
        }
        for (int who = 0; who < kSharers; ++who) {
            int status = 0;
            ASSERT_EQ(::waitpid(children[who], &status, 0), children[who]);
            EXPECT_TRUE(WIFSIGNALED(status)) << "game " << who << " stopped by itself with status " << status;
            const std::int32_t reported = lastReport(reads[who]);
            ::close(reads[who]);
            if (reported > 0) flushedEarned[who] = reported;
        }
        LogCapture log;
        auto store = SqliteSettingsStore::open(folder.path());
        EXPECT_FALSE(log.contains("could not be used")) << "killed games left a file judged damaged";
        std::int64_t coins = 0;
        for (int who = 0; who < kSharers; ++who) {
            const std::int32_t earned = store->read(sharerKey("earned", who));
            EXPECT_GE(earned, flushedEarned[who]) << "game " << who << " lost an earning it saw saved";
            // Earned counts of 6, 4 and 2 with purchases of 2, 1 and 0 give 12 * 10 - 3 * 7 = 99
            // coins.
            coins += std::int64_t(earned) * kEarning - std::int64_t(store->read(sharerKey("bought", who))) * kPrice;
        }
        EXPECT_EQ(store->read("myCoin"), coins) << "the coins are not every earning less every purchase";
    }
}

}  // namespace
}  // namespace tvm
