#pragma once
// The input timeline of a scripted run: "at F <event>" lines, read from a file.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Vec2.h"

namespace tvm {

/// A script that cannot be read or understood, or an event that matches nothing.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptEvent {
    enum class Kind { Down, Move, Up, Back, FocusLost, FocusGained, Click, Press, Type, Dump, Screenshot, Resize };
    Kind kind;
    long frame = 0;
    int line = 0;      // line number in the script, for messages
    Vec2 pixels;       // down, move, up; resize: the new width and height
    std::string name;  // click: object name; press: operation; type: input field; dump/screenshot: file
    std::string text;  // type
};

class ScriptTimeline {
public:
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
