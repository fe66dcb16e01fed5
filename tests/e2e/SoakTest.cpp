// A long run of the built program: duel after duel against the expert computer, headless and as
// fast as it goes, through restarts and the front page, while its resident memory is sampled. A
// run that grows by more than a few megabytes from its first quarter to its last fails.
// TVM_SOAK_SECONDS sets how long it runs (120 by default; an hour by hand: 3600).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/settings/SqliteSettingsStore.h"
#include "tests/e2e/GameRun.h"

extern char** environ;

using namespace tvm;

namespace {

constexpr double kAllowedGrowthMb = 4;
constexpr auto kSampleEvery = std::chrono::milliseconds(250);

// Two duels won by Tovin's four hits (three power arrows, then a normal one), the first ended by
// a restart and the second by the way home and back through the duel menu; then it starts over.
// Every step waits for the game, so the script does not depend on how long the computer aims.
std::string soakScript() {
    std::string s;
    long f = 1;
    auto at = [&](long frame, const std::string& event) { s += "at " + std::to_string(frame) + " " + event + "\n"; };
    auto duel = [&] {
        at(f, "wait TovinVsMurak TovinVsMurak.tovinTurn true within 60");
        const char* powers[] = {"tovinarrow3_pressed", "tovinarrow2_pressed", "tovinarrow1_pressed", nullptr};
        for (int round = 0; round < 4; ++round) {
            if (powers[round]) at(f + 1, std::string("press ") + powers[round]);
            at(f + 2, "down 108 100");
            at(f + 3, "up 108 100");
            if (round < 3) {
                at(f + 4, "wait TovinVsMurak TovinVsMurak.murakTurn true within 60");
                at(f + 5, "wait TovinVsMurak TovinVsMurak.tovinTurn true within 60");
                f += 5;
            }
        }
        at(f + 4, "wait QuitAndPause QuitAndPause.whereIam inGameOverPanel within 60");
        f += 10;
    };
    duel();
    at(f++, "press restartButtonPressed");
    duel();
    at(f, "press homeButtonPressed");
    at(f + 1, "wait FrontPageController homePage.whereIam HomePage within 60");
    at(f + 2, "press buttonTovinVsMurakMenu");
    at(f + 3, "press TvM_singlePlayer");
    at(f + 4, "loop 1");
    return s;
}

long residentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/statm");
    long size = 0, resident = 0;
    if (!(in >> size >> resident)) return -1;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

double seconds() {
    const char* env = std::getenv("TVM_SOAK_SECONDS");
    const double s = env ? std::atof(env) : 120;
    return s >= 8 ? s : 8;
}

}  // namespace

TEST(Soak, ChainedDuelsKeepTheirMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under the address sanitizer resident memory includes its quarantine of freed blocks; "
                    "the soak runs in the plain build";
#endif
    GameRun g;
    {
        auto store = SqliteSettingsStore::open(g.file("data"));
        store->transaction([&] {
            store->write("isSoundOn", 1);
            store->write("isWindOn", 0);
            store->write("isForBeginner", 0);
            store->write("isDoublePlayer", 0);
            store->write("Current_scene", 0);
            store->write("isAlreadyOpen", 3);
            store->write("isRated", 1);  // no rate prompt over the game-over panel
        });
    }
    // No advertisement cards over the buttons the script taps.
    std::ofstream(g.file("data/game-settings.json")) << R"({"ads.provider": "none"})";
    const std::string script = g.script("soak.txt", soakScript());
    const std::string out = g.file("output.txt");

    const std::vector<std::string> args{TVM_GAME_BINARY, "--headless",   "--scene",  "TovinVsMurak", "--seed", "3",
                                        "--data-dir",    g.file("data"), "--script", script};
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, TVM_GAME_BINARY, &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);

    const double runSec = seconds();
    const auto start = std::chrono::steady_clock::now();
    std::vector<long> samples;
    int status = 0;
    bool exited = false;
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < runSec) {
        std::this_thread::sleep_for(kSampleEvery);
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
        if (const long kb = residentKb(pid); kb > 0) samples.push_back(kb);
    }
    if (!exited) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, &status, 0);
    }
    std::ifstream log(out);
    const std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(exited) << "the game stopped early, exit code "
                         << (WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) << ":\n"
                         << output;

    // Each visit home is two duels played; the front page counts its starts in the settings,
    // which stay whole however the run was stopped.
    const int duels = 2 * (SqliteSettingsStore::open(g.file("data"))->read("isAlreadyOpen") - 3);
    EXPECT_GE(duels, 4) << output;

    ASSERT_GE(samples.size(), 8u);
    const std::size_t quarter = samples.size() / 4;
    const long first = *std::max_element(samples.begin(), samples.begin() + long(quarter));
    const long last = *std::max_element(samples.end() - long(quarter), samples.end());
    const double growthMb = double(last - first) / 1024;
    std::printf(
        "soak: %.0f s, %d duels or more, resident memory %.1f MB in the first quarter, %.1f MB in the last "
        "(%+.2f MB)\n",
        runSec, duels, first / 1024.0, last / 1024.0, growthMb);
    RecordProperty("duels", duels);
    RecordProperty("firstQuarterKb", int(first));
    RecordProperty("lastQuarterKb", int(last));
    EXPECT_LE(growthMb, kAllowedGrowthMb) << "resident memory grew from " << first << " kB to " << last << " kB";
}
