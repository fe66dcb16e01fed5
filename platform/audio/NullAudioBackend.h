#pragma once
// The silent backend of headless runs and tests: plays nothing, but keeps a journal of the plays
// and stops with the engine frame they happened in, so a test can ask which sounds the game
// played. The journal keeps the latest entries only (a long run must not grow without end); the
// count of plays of each sound is kept whole.
// A play counts as sounding for the length read from its WAV file; when the file is unknown, only
// during the frame it was started in. Looping plays sound until they are stopped.

#include <deque>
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

    /// The journal's length when none is set.
    static constexpr std::size_t kDefaultJournalLimit = 4096;

    /// The latest plays and stops (at most journalLimit()), oldest first.
    const std::deque<AudioEvent>& events() const { return events_; }
    /// The names of the sounds of the plays in the journal, in order.
    std::vector<std::string> played() const;
    /// How many times the named sound was played since the start (or the last clearEvents()).
    int playCount(const std::string& name) const;
    /// Forgets the journal and the counts (plays still sounding keep sounding).
    void clearEvents() {
        events_.clear();
        playCounts_.clear();
    }
    /// How many entries the journal keeps; the oldest go first.
    std::size_t journalLimit() const { return journalLimit_; }
    /// Sets how many entries the journal keeps (at least one).
    void setJournalLimit(std::size_t limit);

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
    void journal(AudioEvent e);
    static constexpr std::size_t kPruneAt = 256;

    const Engine& engine_;
    std::string assetDir_;
    std::map<std::string, std::optional<double>> lengths_;  // by sound name; nullopt: unknown
    std::map<SoundHandle, Play> plays_;
    std::deque<AudioEvent> events_;
    std::size_t journalLimit_ = kDefaultJournalLimit;
    std::map<std::string, int> playCounts_;  // by sound name
    SoundHandle nextHandle_ = 1;
};

}  // namespace tvm
