/*
 * Runs a shell command as the leader of its own process group, so that a signal sent to the
 * negated pid also reaches the children in that group. pid_ is the only state: start sets it, and
 * finish and kill put it back to -1, after which signal and kill do nothing. This keeps them from
 * signalling an id the system may have given to another process.
 */
#include "tests/e2e/GameProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace tvm {

GameProcess::~GameProcess() { kill(); }

bool GameProcess::start(const std::string& command) {
    kill();
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's own pid the group id, which every kill(-pid_) relies on.
    posix_spawnattr_setpgroup(&attr, 0);
    std::string line = command;
    char sh[] = "/bin/sh", dashC[] = "-c";
    char* argv[] = {sh, dashC, line.data(), nullptr};
    pid_t pid = -1;
    const int err = posix_spawn(&pid, "/bin/sh", nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    // Only a failure to spawn the shell shows here; a command the shell cannot find ends with exit
    // code 127 in finish.
    pid_ = err == 0 ? pid : -1;
    return pid_ > 0;
}

int GameProcess::finish(double limitSeconds) {
    if (pid_ <= 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // Look without reaping, so that the group's id stays ours until its leftovers are killed.
        siginfo_t info{};
        if (::waitid(P_PID, id_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
            pid_ = -1;
            return -1;
        }
        // While the child still runs, waitid succeeds and si_pid stays 0.
        if (info.si_pid == pid_) {
            ::kill(-pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            // A shell ended by SIGKILL gives 128 + 9 = 137.
            return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill();
    return -1;
}

void GameProcess::signal(int sig) {
    if (pid_ > 0) ::kill(-pid_, sig);
}

void GameProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace tvm
