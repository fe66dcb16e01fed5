#pragma once
// Plays a recorded game: puts the engine where the game started (its settings, the random
// numbers' place, the clock, the screen and the state of the services that outlive a scene) and
// loads its scene, then gives each frame the frame time, the input and the typed text the game
// had. In a networked game it is also the network layers' tape, giving back in each frame what
// reached the game then, and the wall clock's source, giving back the readings the game took.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/NetworkTape.h"
#include "platform/core/WallClock.h"
#include "platform/input/Input.h"
#include "platform/input/TextEvent.h"
#include "platform/replay/ReplayFile.h"

namespace tvm {

class Engine;
class SettingsStore;

class ReplayPlayer : public InputSource, public NetworkTape, public WallClock::Source {
public:
    /// Puts text into the shown input field named field; false when there is none.
    using Typing = std::function<bool(const std::string& field, const std::string& text)>;
    /// Gives a key to the focused field.
    using Keying = std::function<void(const TextEvent& key)>;
    /// Gives a service back its state; false when the state is not one it can take.
    using Restore = std::function<bool(const std::string& state)>;

    /// Plays file (kept by the caller for as long as the player) in engine.
    ReplayPlayer(const ReplayFile& file, Engine& engine);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    /// Where the recorded typed text goes.
    void setTyping(Typing typing, Keying keying) {
        typing_ = std::move(typing);
        keying_ = std::move(keying);
    }
    /// The service whose state the game kept under name.
    void carry(std::string name, Restore restore) { restorers_[std::move(name)] = std::move(restore); }

    /// Fills store with the game's settings (it should start empty), sets the engine's random
    /// numbers, clock and screen size as they were, gives the services their state, and builds
    /// the game's scene; false when this build has no scene of that name.
    bool start(SettingsStore& store);
    /// The frame time of the game's frame n (counted from 1; frames in order).
    double frameTime(long n);
    /// Gives the recorded input and typed text of the engine's frame (the game's frame: less the start frame).
    void poll(Input& input, long frame) override;
    /// How many frames the game ran for.
    long frames() const { return file_.frames; }
    /// The game's frame the engine is in now.
    long gameFrame() const;

    /// Playing: the network layers take their pieces from the file.
    bool playing() const override { return true; }
    void record(Channel, std::string_view) override {}
    /// The next piece the game received on channel in this frame, when it starts with tag.
    std::optional<std::string> play(Channel channel, char tag) override;
    /// Logs, once, that the replay has left the recorded game's way.
    void strayed(Channel channel, std::string_view what) override;
    /// The clock's reading the game took in this frame.
    WallClock::time_point now() override;
    /// Whether the replay has left the recorded game's way somewhere.
    bool hasStrayed() const { return strayed_; }

private:
    long tapeFrame() const;

    const ReplayFile& file_;
    Engine& engine_;
    std::size_t next_ = 0;    // the next event to give
    std::size_t nextDt_ = 0;  // the next frame time to look at
    double dt_ = 0;
    int width_ = 0;
    int height_ = 0;
    Typing typing_;
    Keying keying_;
    std::map<std::string, Restore> restorers_;
    std::map<std::uint8_t, std::vector<std::size_t>> pieces_;  // each channel's events, in order
    std::map<std::uint8_t, std::size_t> nextPiece_;
    std::vector<std::size_t> clock_;  // the clock readings' events
    std::size_t nextClock_ = 0;
    std::int64_t clockMs_ = 0;
    bool strayed_ = false;
};

}  // namespace tvm
