/*
 * Runs one clip job at a time as a child process started from the program's own executable.
 * start() spawns the child and notes the time; the caller then polls busy(), which reaps the child
 * when it ends, or kills it past kLimit, and only there can succeeded_ become true. A positive
 * child_ means a process not yet reaped, so each path that reaps it resets child_ to -1.
 */
#include "app/ClipProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/core/Log.h"

extern char** environ;

namespace tvm {

ClipProcess::ClipProcess(std::function<std::string()> lastReplay, std::string scratchDir)
    : lastReplay_(std::move(lastReplay)), scratchDir_(std::move(scratchDir)) {}

ClipProcess::~ClipProcess() { stop(); }

void ClipProcess::stop() {
    // The wait blocks, but only briefly after SIGKILL, and leaves no zombie behind.
    if (child_ <= 0) return;
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
    child_ = -1;
}

bool ClipProcess::start(const std::string& outPath) {
    // Cleared before the refusals below, so a refused start never shows an earlier clip's success.
    succeeded_ = false;
    if (child_ > 0) return false;  // one clip at a time
    const std::string replay = lastReplay_();
    if (replay.empty()) return false;
    std::error_code ec;
    std::filesystem::remove(outPath, ec);
    std::filesystem::create_directories(scratchDir_, ec);
    std::vector<std::string> args = {"/proc/self/exe", "--replay", replay, "--clip", outPath, "--data-dir", scratchDir_};
    // These pointers lead into the strings of args, which must stay unchanged until posix_spawn
    // returns.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The copy's console goes nowhere: what it has to say is in its exit code and the log.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawn(&child_, "/proc/self/exe", &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (failed != 0) {
        child_ = -1;
        Log::warning("Cannot start making the clip of " + replay);
        return false;
    }
    started_ = std::chrono::steady_clock::now();
    Log::info("Making the clip of " + replay + " into " + outPath);
    return true;
}

bool ClipProcess::busy() {
    if (child_ <= 0) return false;
    int status = 0;
    const pid_t done = ::waitpid(child_, &status, WNOHANG);
    if (done == 0) {
        if (std::chrono::steady_clock::now() - started_ < kLimit) return true;
        Log::warning("The clip took too long and was given up");
        stop();
        return false;
    }
    child_ = -1;
    // A child ended by a signal, or a failed waitpid (-1), counts as failure.
    succeeded_ = done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!succeeded_) Log::warning("The clip could not be made");
    return false;
}

}  // namespace tvm
