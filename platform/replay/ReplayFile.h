#pragma once
// One recorded game: where it started (the build that played it, the scene, the random numbers'
// place, the clock, the screen, the settings that change play and the state of services that
// outlive a scene) and every frame's input: the pointer, typed text, and in a networked game what
// reached it from the network and the steady clock its deadlines read. A small binary file that
// is checked whole before anything of it is played.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/TextEvent.h"

namespace tvm {

struct ReplayFile {
    /// What changed in one frame of the game: its input, its frame time, the screen's size, a
    /// piece of what the network brought, the steady clock's reading, or a field's typed text.
    struct Event {
        enum class Kind : std::uint8_t { Input = 1, FrameTime = 2, ScreenSize = 3, Received = 4, Clock = 5, Text = 6 };
        long frame = 0;  // counted from 1, the game's first frame
        Kind kind = Kind::Input;
        Input::State input;
        double dtSec = 0;
        int width = 0;
        int height = 0;
        std::uint8_t channel = 0;  // Received: the network layer it came through
        std::string bytes;         // Received: in that layer's own encoding
        std::int64_t clockMs = 0;  // Clock: milliseconds of the steady clock
        std::string field;         // Text: the input field's object name, which now holds text; empty:
        std::string text;          //   a key for the focused field (typed text, backspace or enter)
        TextEvent::Kind key = TextEvent::Kind::Text;
        bool operator==(const Event&) const = default;
    };
    /// A moment worth a clip: the frame a shot left the bow, and how good it was.
    struct Moment {
        long frame = 0;
        std::int32_t score = 0;
        bool operator==(const Moment&) const = default;
    };

    /// The format this build writes and reads; any other is refused.
    static constexpr std::uint16_t kFormat = 2;
    /// Limits a file is held to before anything of it is kept.
    static constexpr std::size_t kMaxText = 255;
    static constexpr std::size_t kMaxSettings = 4096;
    static constexpr std::size_t kMaxEvents = 2000000;  // hours of dragging in a window
    static constexpr long kMaxFrames = 1000000000;
    static constexpr std::size_t kMaxCarried = 64;
    static constexpr std::size_t kMaxCarriedBytes = 65536;
    static constexpr std::size_t kMaxTypedText = 4096;
    static constexpr std::size_t kMaxReceivedBytes = 1 << 20;

    std::string gameVersion;
    std::string build;
    std::string scene;
    std::uint32_t seed = 0;
    std::uint64_t draws = 0;       // random numbers drawn since the seed when the scene was built
    double startTimeSec = 0;       // the engine's clock then
    long startFrame = 0;           // the engine's frame count then
    double startDtSec = 0;
    int width = 0;                 // screen size in pixels then
    int height = 0;
    std::vector<std::pair<std::string, std::int32_t>> settings;  // sorted by key
    std::vector<std::pair<std::string, std::string>> carried;    // services' state by name, sorted
    long frames = 0;               // frames the game ran for
    std::vector<Event> events;     // in frame order
    std::vector<Moment> moments;   // in frame order
    bool operator==(const ReplayFile&) const = default;

    /// The file's bytes.
    std::string encode() const;
    /// The bytes with the check sum that ends a file appended (for tests and fuzzing, so that what
    /// they build reaches the reader's own checks).
    static std::string sealed(std::string body);
    /// Reads a file's bytes; nothing, and why in `error`, when they are not a whole, undamaged
    /// replay of this format.
    static std::optional<ReplayFile> decode(const std::string& bytes, std::string& error);
    /// Reads a file from disk (as decode, and an error when it cannot be read).
    static std::optional<ReplayFile> load(const std::string& path, std::string& error);
    /// Writes the file whole, through a temporary file renamed into place; false and a log line when it cannot.
    bool save(const std::string& path) const;
    /// Writes bytes to path as save() does.
    static bool saveBytes(const std::string& path, const std::string& bytes);
    /// The best moment: the highest score, the latest of equals; nothing when none was marked.
    std::optional<Moment> bestMoment() const;
};

}  // namespace tvm
