#pragma once
// The game-services platform: the game only activates it.

namespace tvm {

class GameServices {
public:
    /// Activates the platform; with debugLog its activation is written to the debug log.
    static void activate(bool debugLog);
    /// How many times it has been activated since the program started.
    static int activations();
};

}  // namespace tvm
