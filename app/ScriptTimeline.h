#pragma once
// The input timeline of a scripted run: "at F <event>" lines, read from a file.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Vec2.h"

namespace tvm {

/// A script that cannot be read or understood, or an event that matches nothing; exitCode is
/// the program's exit code for it.
class ScriptError : public std::runtime_error {
public:
    /// The command line or the script cannot be used.
    static constexpr int kBadScript = 2;
    /// A named object, operation or field matches nothing shown.
    static constexpr int kNoMatch = 3;
    /// A wait's condition did not hold within its time limit.
    static constexpr int kWaitTimedOut = 4;

    explicit ScriptError(const std::string& what, int code = kBadScript) : std::runtime_error(what), exitCode(code) {}
    int exitCode;
};

struct ScriptEvent {
    enum class Kind { Down, Move, Up, Back, FocusLost, FocusGained, Click, Press, Type, Dump, Screenshot, Wait, Loop, Resize };
    Kind kind;
    long frame = 0;
    int line = 0;      // line number in the script, for messages
    Vec2 pixels;       // down, move, up; resize: the new width and height
    std::string name;  // click: object name; press: operation; type: input field; dump/screenshot: file;
                       // wait: object name
    std::string text;  // type: the text; wait: the expected value as written
    // wait: "visible", "hidden", an entry of the object's snapshot ("text", "active", ...) or
    // "COMPONENT.FIELD"; the expected value was in quotes (so it is text, never a number)
    std::string key;
    bool quotedValue = false;
    double withinSec = 0;  // wait: the time limit, in the run's seconds
    long loopTo = 0;       // loop: the script's frame it goes on from
};

class ScriptTimeline {
public:
    /// A wait's time limit when the script gives none.
    static constexpr double kDefaultWaitSec = 30;
    /// The largest frame number a script may name.
    static constexpr long kMaxFrame = 1000000000;
    /// The largest script file read.
    static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;

    /// Reads a script file; throws ScriptError naming the file and line on any fault.
    static ScriptTimeline load(const std::string& path);
    /// Parses script text; `origin` names it in messages.
    static ScriptTimeline parse(const std::string& text, const std::string& origin);

    /// The events of frame F, in script order.
    std::vector<const ScriptEvent*> eventsAt(long frame) const;
    /// The last frame that has an event (0 when empty).
    long lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }
    /// Every event, ordered by frame, then script order.
    const std::vector<ScriptEvent>& events() const { return events_; }

private:
    std::vector<ScriptEvent> events_;
};

}  // namespace tvm
