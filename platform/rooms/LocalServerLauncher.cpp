/*
 * Spawns a server process on Linux other than Android and returns without waiting for it;
 * elsewhere launch() just reports false. The child gets its listen address and idle limit on the
 * command line, and its standard streams on /dev/null. Its process id goes into an atomic, so
 * lastLaunched() may be called from another thread than launch().
 */
#include "platform/rooms/LocalServerLauncher.h"

#include "platform/core/Log.h"

#include <atomic>

#if defined(__linux__) && !defined(__ANDROID__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#include <vector>

extern char** environ;
#endif

namespace tvm::rooms {

namespace {
std::atomic<int> lastPid{0};
}  // namespace

int LocalServerLauncher::lastLaunched() { return lastPid.load(); }

bool LocalServerLauncher::launch(const std::string& program, const std::string& address) {
#if defined(__linux__) && !defined(__ANDROID__)
    // Two threads are plenty for the players of one machine.
    std::vector<std::string> args{program, "--listen", address, "--threads", "2", "--idle-exit-sec",
                                  std::to_string(kIdleExitSec)};
    // argv holds pointers into args, so args must stay unchanged until posix_spawn() returns; the
    // null entry ends the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A session of its own: closing the game's terminal or window does not end the server.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &files, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    // posix_spawn() returns the error number instead of setting errno; on failure lastPid keeps
    // its earlier value.
    if (rc != 0) {
        Log::warning("room service: cannot start " + program);
        return false;
    }
    Log::info("room service: started " + program + " on " + address + " (pid " + std::to_string(pid) + ")");
    lastPid = pid;
    return true;
#else
    (void)program;
    (void)address;
    return false;
#endif
}

}  // namespace tvm::rooms
