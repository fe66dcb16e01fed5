#pragma once
// The silent backend of headless runs and tests: plays nothing, but keeps a journal of every play
// and stop with the engine frame it happened in, so a test can ask which sounds the game played.
// A play counts as sounding for the length read from its WAV file; when the file is unknown, only
// during the frame it was started in. Looping plays sound until they are stopped.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace tvm {

class Engine;

/// One entry of the journal.
struct AudioEvent {
    enum class Kind { Play, Stop };
    Kind kind = Kind::Play;
    std::string name;
    long frame = 0;  // the engine's frame number when it happened
    SoundHandle handle = kNoSound;
    bool loop = false;
    float volume = 1.0f;
};

class NullAudioBackend : public AudioBackend {
public:
    /// Takes frames and time from the engine (not owned); sound lengths come from
    /// assetDir/sounds/<name>.wav when assetDir is not empty.
    explicit NullAudioBackend(const Engine& engine, std::string assetDir = {});

    /// Loads the sound ahead of its first play; false when it cannot be read.
    bool load(const std::string& name) override;
    /// Starts the sound; kNoSound when nothing plays.
    SoundHandle play(const std::string& name, bool loop, float volume) override;
    /// Stops one play; unknown or finished handles are ignored.
    void stop(SoundHandle handle) override;
    /// Whether that play is still sounding.
    bool isPlaying(SoundHandle handle) const override;
    /// Stops every play.
    void stopAll() override;

    /// Every play and stop so far, in order.
    const std::vector<AudioEvent>& events() const { return events_; }
    /// The names of the sounds played, in order.
    std::vector<std::string> played() const;
    /// How many times the named sound was played.
    int playCount(const std::string& name) const;
    /// Forgets the journal (plays still sounding keep sounding).
    void clearEvents() { events_.clear(); }

private:
    struct Play {
        std::string name;
        long frame;
        double startSec;
        std::optional<double> lengthSec;
        bool loop;
        bool stopped = false;
    };
    std::optional<double> lengthOf(const std::string& name);
    static constexpr std::size_t kPruneAt = 256;

    const Engine& engine_;
    std::string assetDir_;
    std::map<std::string, std::optional<double>> lengths_;  // by sound name; nullopt: unknown
    std::map<SoundHandle, Play> plays_;
    std::vector<AudioEvent> events_;
    SoundHandle nextHandle_ = 1;
};

}  // namespace tvm
