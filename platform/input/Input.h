#pragma once
// This frame's input: one pointer (mouse and touch as one), the back key and focus changes.
// Pixel coordinates have their origin at the bottom left of the screen.

#include <optional>

#include "platform/core/Vec2.h"

namespace tvm {

class Input {
public:
    /// Everything the input holds, for recording a frame's input and giving it back exactly.
    struct State {
        bool held = false;
        bool pressed = false;
        bool released = false;
        bool down = false;
        bool back = false;
        std::optional<bool> focus;
        Vec2 position;
        Vec2 pressPosition;
        bool operator==(const State&) const = default;
    };
    /// The input as it stands.
    State state() const { return {held_, pressed_, released_, down_, back_, focus_, position_, pressPosition_}; }
    /// Puts the input in a recorded state.
    void setState(const State& s) {
        held_ = s.held;
        pressed_ = s.pressed;
        released_ = s.released;
        down_ = s.down;
        back_ = s.back;
        focus_ = s.focus;
        position_ = s.position;
        pressPosition_ = s.pressPosition;
    }

    /// Whether the pointer is down in this frame (true in the frame it is pressed, false in the frame it is released).
    bool pointerHeld() const { return held_; }
    /// Whether the pointer went down in this frame.
    bool pointerPressed() const { return pressed_; }
    /// Whether the pointer went up in this frame; position() is then the release point.
    bool pointerReleased() const { return released_; }
    /// The pointer's position in pixels, origin at the bottom left; the last known one when it is up.
    Vec2 position() const { return position_; }
    /// Where the pointer went down last (pixels), for telling a tap from a drag.
    Vec2 pressPosition() const { return pressPosition_; }
    /// Whether the back key (Escape, the Android back key) was pressed in this frame.
    bool backPressed() const { return back_; }
    /// A focus change in this frame: true gained, false lost.
    std::optional<bool> focusChange() const { return focus_; }

    /// Starts a new frame: forgets this frame's presses and releases, keeps the held pointer.
    void beginFrame();
    /// Feeds a pointer press at pixel (x, y).
    void pointerDown(Vec2 pixels);
    /// Feeds a pointer move; only moves while held change anything the game sees, besides position.
    void pointerMove(Vec2 pixels);
    /// Feeds a pointer release at pixel (x, y).
    void pointerUp(Vec2 pixels);
    /// Feeds a back-key press.
    void back() { back_ = true; }
    /// Feeds a focus change.
    void focus(bool gained) { focus_ = gained; }
    /// Hides this frame's pointer and back key from everything that reads them later in the
    /// frame: something covering the whole screen (a full-screen advertisement) took them.
    void block() {
        held_ = pressed_ = released_ = back_ = false;
    }

private:
    bool held_ = false;
    bool pressed_ = false;
    bool released_ = false;
    bool down_ = false;  // the pointer is physically down now
    bool back_ = false;
    std::optional<bool> focus_;
    Vec2 position_;
    Vec2 pressPosition_;
};

/// Where a frame's input comes from: SDL events or a script.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Feeds the events of frame number `frame` (counted from 1) into input.
    virtual void poll(Input& input, long frame) = 0;
};

}  // namespace tvm
