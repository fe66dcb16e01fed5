#pragma once
// Records the games as they are played: when a scene the game names as a game is built, the
// recorder notes where everything starts (see ReplayFile) and then each frame's input as it comes
// from the real source, the text typed into fields, and in a networked game what the network
// layers hand it (as the tape) and the steady clock's readings (as the wall clock's source); when
// the scene is left, or the run ends, the game is saved into the replays folder (the latest ones
// kept) and, when asked, to one more file.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/NetworkTape.h"
#include "platform/core/WallClock.h"
#include "platform/input/Input.h"
#include "platform/input/TextEvent.h"
#include "platform/replay/ReplayFile.h"
#include "platform/replay/ReplayWriter.h"

namespace tvm {

class Engine;

class ReplayRecorder : public EngineSystem, public InputSource, public NetworkTape, public WallClock::Source {
public:
    /// The scenes recorded as games, each with the settings keys that change how it plays (its
    /// rules, what it shows and what it pays): they start a replay as they were.
    using Games = std::map<std::string, std::vector<std::string>>;
    /// The build a replay is played by.
    struct Build {
        std::string version;
        std::string id;
    };
    /// How many saved games the replays folder keeps.
    static constexpr std::size_t kKeptReplays = 20;

    /// Records the games into folder (created when needed; empty: only to recordPath), and each
    /// one also to recordPath when it is not empty.
    ReplayRecorder(Engine& engine, Games games, Build build, std::string folder, std::string recordPath = {});
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// Where the input really comes from (not owned; null: none).
    void setSource(InputSource* source) { source_ = source; }
    /// Polls the real source and notes what changed in this frame.
    void poll(Input& input, long frame) override;
    /// Saves the game being left, and starts recording the new scene when it is a game.
    void sceneBuilding(Engine& engine, const std::string& name) override;

    /// Saves the game being recorded, if any, and stops recording.
    void finish();
    /// Keeps the game being recorded under a name of its own that is never rotated away (after an
    /// unexpected fault); its path, or empty when no game was being recorded or it cannot be written.
    std::string keepForFault();
    /// After a crash, from a signal handler: writes the game being recorded whole (without its
    /// moments) to the fault file chosen when it began, and says so on stderr and at the end of
    /// the log file, if one is set; nothing else is touched.
    void keepAfterCrash() const noexcept;
    /// The log file the crash message is added to (empty: none).
    void setCrashLog(std::string path) { crashLog_ = std::move(path); }
    /// A shot has left the bow in this frame: a moment a clip may show.
    void markShot();
    /// The score of the last shot marked (higher is better); nothing when none was marked.
    void scoreShot(int score);

    /// The input field named field was given text in this frame (a script typed it).
    void typed(const std::string& field, const std::string& text);
    /// A key for the focused field in this frame (the keyboard's typed text, backspace or enter).
    void keyed(const TextEvent& key);
    /// A service whose state outlives a scene: save() is kept under name at the start of every
    /// game, for the replay to give back before it builds the scene.
    void carry(std::string name, std::function<std::string()> save);

    /// Not playing: the network layers use the network.
    bool playing() const override { return false; }
    /// Keeps a piece of the network's traffic in this frame of the game being recorded.
    void record(Channel channel, std::string_view piece) override;
    /// Nothing is played while recording.
    std::optional<std::string> play(Channel, char) override { return std::nullopt; }
    void strayed(Channel, std::string_view) override {}
    /// The steady clock, once a frame and in whole milliseconds, kept while a game is recorded.
    WallClock::time_point now() override;

    /// Whether a game is being recorded now.
    bool recording() const { return current_.has_value(); }
    /// The start of the game being recorded, its frames so far and its moments (only while recording()).
    const ReplayFile& current() const { return *current_; }
    /// The file of the game being recorded as it would be saved now (only while recording()).
    std::string currentBytes() const { return writer_->finish(current_->frames, current_->moments); }
    /// The path of the last game saved into the folder, or empty.
    const std::string& lastSaved() const { return lastSaved_; }
    /// How many games have been saved (to the folder or the file asked for).
    int gamesSaved() const { return gamesSaved_; }

private:
    long gameFrame() const;
    std::string freshPath(const std::string& prefix) const;
    void rotate() const;

    Engine& engine_;
    Games games_;
    Build build_;
    std::string folder_;
    std::string recordPath_;
    InputSource* source_ = nullptr;
    std::optional<ReplayFile> current_;  // the start, frames and moments; the events are in writer_
    std::optional<ReplayWriter> writer_;
    std::string crashPath_;              // where keepAfterCrash() writes, chosen when the game began
    std::string crashMessage_;
    std::string crashLog_;
    std::vector<std::pair<std::string, std::function<std::string()>>> carriers_;
    long clockFrame_ = -1;     // the game's frame of the last clock reading kept
    std::int64_t clockMs_ = 0;
    double lastDt_ = -1;
    int lastW_ = 0;
    int lastH_ = 0;
    std::string lastSaved_;
    int gamesSaved_ = 0;
    bool folderWarned_ = false;
};

}  // namespace tvm
