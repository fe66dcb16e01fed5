/*
 * Runs the room server as a child process and watches it from outside. The constructor spawns it
 * with its stdout on a pipe and reads that pipe until the server reports its port; the measuring
 * methods then read /proc by pid. Ending it goes through waitExit, which also reaps the child, so
 * pid_ is reset afterwards and a second stop or kill does nothing.
 */
#include "tests/rooms/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace tvm::rooms::test {

std::string serverProgram() {
    const char* other = std::getenv("TVM_TEST_ROOM_SERVER");
    return other != nullptr && *other != '\0' ? other : TVM_ROOM_SERVER;
}

namespace {

pid_t spawnWithOutput(const std::string& program, const std::vector<std::string>& args, int* outRead) {
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers refer into the strings of all, which must not change before the spawn.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2] = {-1, -1};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (outRead != nullptr) {
        // Close-on-exec keeps both pipe ends out of spawned programs; the copy that dup2 makes as
        // descriptor 1 stays open across exec.
        if (pipe2(fds, O_CLOEXEC) != 0) return -1;
        posix_spawn_file_actions_adddup2(&files, fds[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    if (outRead != nullptr) {
        // With the parent's write end closed, a read reports end of file once the child's side is
        // gone.
        close(fds[1]);
        *outRead = fds[0];
    }
    return pid;
}

}  // namespace

pid_t spawnProgram(const std::string& program, const std::vector<std::string>& args) {
    return spawnWithOutput(program, args, nullptr);
}

int waitExit(pid_t pid, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        // WNOHANG gives 0 while the child still runs, so the loop can keep to its deadline.
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return status;
        if (r < 0) return -1;
        if (std::chrono::steady_clock::now() > end) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

ServerProcess::ServerProcess(std::vector<std::string> args, std::vector<std::string> wrapper) {
    bool hasListen = false;
    for (const auto& a : args) hasListen = hasListen || a == "--listen";
    if (!hasListen) {
        args.push_back("--listen");
        args.push_back("127.0.0.1:0");
    }
    if (wrapper.empty()) {
        pid_ = spawnWithOutput(serverProgram(), args, &out_);
    } else {
        // The wrapper's first element is the program to spawn, given as a path since PATH is not
        // searched; the server and its arguments follow the wrapper's own.
        std::vector<std::string> all(wrapper.begin() + 1, wrapper.end());
        all.push_back(serverProgram());
        all.insert(all.end(), args.begin(), args.end());
        pid_ = spawnWithOutput(wrapper.front(), all, &out_);
    }
    if (pid_ < 0) return;
    std::string line;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{out_, POLLIN, 0};
        // The short wait lets the ten-second limit be checked even when the server prints nothing.
        if (poll(&p, 1, 100) <= 0) continue;
        char c = 0;
        if (read(out_, &c, 1) != 1) break;
        if (c != '\n') {
            line += c;
            continue;
        }
        if (line.rfind("listening ", 0) == 0) {
            port_ = std::stoi(line.substr(line.rfind(':') + 1));
            return;
        }
        line.clear();
    }
}

ServerProcess::~ServerProcess() {
    stop();
    if (out_ >= 0) close(out_);
}

int ServerProcess::stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGCONT);
    ::kill(pid_, SIGTERM);
    // SIGCONT went first because a process frozen by SIGSTOP would not act on SIGTERM until
    // continued.
    int status = waitExit(pid_, 10000);
    if (status == -1) {
        ::kill(pid_, SIGKILL);
        status = waitExit(pid_, 5000);
        // A server that had to be killed is reported as -1, not by its wait status.
        status = -1;
    }
    pid_ = -1;
    return status;
}

long ServerProcess::residentKb() const {
    std::ifstream f("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(f, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

double ServerProcess::cpuSeconds() const {
    std::ifstream f("/proc/" + std::to_string(pid_) + "/stat");
    const std::string s((std::istreambuf_iterator<char>(f)), {});
    // The program name in parentheses may itself hold spaces or parentheses, so fields are counted
    // from the last one. Index 0 is then the state, and 250 ticks at 100 a second make 2.5.
    const auto close = s.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream in(s.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 0; i < 13 && in >> field; ++i) {
        if (i == 11 || i == 12) ticks += std::stod(field);  // utime and stime
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void ServerProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitExit(pid_, 5000);
    pid_ = -1;
}

}  // namespace tvm::rooms::test
