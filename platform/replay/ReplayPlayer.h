#pragma once
// Plays a recorded game: puts the engine where the game started (its settings, the random
// numbers' place, the clock and the screen) and loads its scene, then gives each frame the frame
// time and the input the game had.

#include <cstddef>
#include <string>

#include "platform/input/Input.h"
#include "platform/replay/ReplayFile.h"

namespace tvm {

class Engine;
class SettingsStore;

class ReplayPlayer : public InputSource {
public:
    /// Plays file (kept by the caller for as long as the player) in engine.
    ReplayPlayer(const ReplayFile& file, Engine& engine);

    /// Fills store with the game's settings (it should start empty), sets the engine's random
    /// numbers, clock and screen size as they were, and builds the game's scene; false when this
    /// build has no scene of that name.
    bool start(SettingsStore& store);
    /// The frame time of the game's frame n (counted from 1; frames in order).
    double frameTime(long n);
    /// Gives the recorded input of the engine's frame (the game's frame: less the start frame).
    void poll(Input& input, long frame) override;
    /// How many frames the game ran for.
    long frames() const { return file_.frames; }
    /// The game's frame the engine is in now.
    long gameFrame() const;

private:
    const ReplayFile& file_;
    Engine& engine_;
    std::size_t next_ = 0;    // the next event to give
    std::size_t nextDt_ = 0;  // the next frame time to look at
    double dt_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace tvm
