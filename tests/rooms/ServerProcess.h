#pragma once
// Starts a real tovin-room-server process on loopback for a test and stops it at the end.

#include <sys/types.h>

#include <string>
#include <vector>

namespace tvm::rooms::test {

class ServerProcess {
public:
    /// Starts the server with these extra arguments, listening on 127.0.0.1 on a free port (or the
    /// one in args), and waits for its "listening" line. A wrapper (a program and its arguments,
    /// e.g. prlimit) runs the server in its own process.
    explicit ServerProcess(std::vector<std::string> args = {}, std::vector<std::string> wrapper = {});
    /// Stops it (SIGTERM) if it still runs.
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool started() const { return port_ != 0; }
    int port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    pid_t pid() const { return pid_; }
    /// Sends SIGTERM and returns the exit status (as waitpid reports it), or -1.
    int stop();
    /// Kills it at once (SIGKILL), as a crashed node.
    void kill();
    /// Its resident memory in KiB, and the CPU time it has used in seconds (user and system).
    long residentKb() const;
    double cpuSeconds() const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
    int out_ = -1;
};

/// The path of the server program in this build, or of the one TVM_TEST_ROOM_SERVER names (to
/// run these tests against another build of it).
std::string serverProgram();

/// Starts a program with arguments (stdout and stderr to /dev/null); returns its pid or -1.
pid_t spawnProgram(const std::string& program, const std::vector<std::string>& args);
/// Waits up to timeoutMs for a process to end; its wait status, or -1 if it did not end.
int waitExit(pid_t pid, int timeoutMs);

}  // namespace tvm::rooms::test
