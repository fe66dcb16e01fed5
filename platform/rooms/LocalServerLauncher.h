#pragma once
// Starts the room server program in the background on this machine, for the embedded default:
// online play on one machine works with nothing set up. The server outlives the game that started
// it and ends itself after some idle minutes.

#include <string>

namespace tvm::rooms {

class LocalServerLauncher {
public:
    /// Seconds a started server waits with no client before it ends itself.
    static constexpr int kIdleExitSec = 300;
    /// Starts program listening on address (HOST:PORT); false when it cannot be started here.
    static bool launch(const std::string& program, const std::string& address);
    /// The process id of the last server started (0: none), so a test can stop what it started.
    static int lastLaunched();
};

}  // namespace tvm::rooms
