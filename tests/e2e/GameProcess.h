#pragma once
// A program started in the background in its own process group, for tests that run several at
// once (two games, a game and a server). Whatever happens to the test, the group is killed when
// the object goes away.

#include <sys/types.h>

#include <string>

namespace tvm {

class GameProcess {
public:
    GameProcess() = default;
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    /// Starts `sh -c COMMAND` in a new process group; false if it could not be started.
    bool start(const std::string& command);
    /// Waits until it ends or `limitSeconds` pass, then kills the group. Returns the exit code,
    /// 128 + the signal for a killed program, or -1 if it had to be killed here (or never ran).
    int finish(double limitSeconds);
    /// Kills the whole group at once and reaps it; nothing happens if it is not running.
    void kill();
    /// Sends a signal to the whole group (SIGSTOP freezes it as a phone that vanished would be).
    void signal(int sig);
    /// Whether it has been started and not yet reaped.
    bool running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

}  // namespace tvm
