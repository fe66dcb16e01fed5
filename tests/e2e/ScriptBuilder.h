#pragma once
// A headless run's script written in order, one event a frame: every event takes the next frame,
// so that a wait and the input after it keep their order however long the wait lasts.

#include <string>

namespace tvm {

class ScriptBuilder {
public:
    /// Appends events, one a line, each at the next frame.
    ScriptBuilder& at(const std::string& events) {
        std::string::size_type from = 0;
        for (std::string::size_type nl; (nl = events.find('\n', from)) != std::string::npos; from = nl + 1)
            line(events.substr(from, nl - from));
        line(events.substr(from));
        return *this;
    }
    /// Appends an event at the frame of the last one, right after it: after a wait, in the frame
    /// in which its condition held.
    ScriptBuilder& also(const std::string& event) {
        --frame_;
        line(event);
        return *this;
    }
    /// Appends an event the given number of frames after the last one.
    ScriptBuilder& later(int frames, const std::string& event) {
        frame_ += frames - 1;
        line(event);
        return *this;
    }
    /// Appends "wait CONDITION within S" at the next frame.
    ScriptBuilder& wait(const std::string& condition, int withinSeconds = 30) {
        return at("wait " + condition + " within " + std::to_string(withinSeconds));
    }
    /// Leaves this many frames without events (the game runs on with no input).
    ScriptBuilder& idle(int frames) {
        frame_ += frames;
        return *this;
    }
    const std::string& text() const { return text_; }

private:
    void line(const std::string& event) { text_ += "at " + std::to_string(frame_++) + " " + event + "\n"; }

    int frame_ = 1;
    std::string text_;
};

}  // namespace tvm
