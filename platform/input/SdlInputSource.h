#pragma once
// This frame's input from SDL's events: the left mouse button and the first finger as one pointer,
// Escape and the Android back key as the back key, focus, window size, quit, and typed text for
// the interface's input field. Pixels have their origin at the bottom left, in the screen size the
// engine draws at (a high-density window's drawable pixels, not its window coordinates).

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Vec2.h"
#include "platform/input/Input.h"
#include "platform/input/TextEvent.h"

struct SDL_Window;
union SDL_Event;

namespace tvm {

class Engine;

class SdlInputSource : public InputSource {
public:
    /// Reads SDL's events for the engine (quit, screen size); window (not owned, may be null) is
    /// the one the pointer is in, used to turn window coordinates into drawable pixels.
    explicit SdlInputSource(Engine& engine, SDL_Window* window = nullptr);

    /// Takes every queued SDL event. A press and a release never land in the same frame: the
    /// second waits for the next frame, so that a quick tap is seen as held in its first frame.
    void poll(Input& input, long frame) override;

    /// Receives typed text, backspace and enter (null: typing is ignored).
    void setTextHandler(std::function<void(const TextEvent&)> handler) { textHandler_ = std::move(handler); }
    /// Starts or stops SDL's text input (on a phone this shows or hides the keyboard).
    void setTextInput(bool on);
    /// Takes a window's new size (window coordinates) into the engine's screen size, in the
    /// pixels the renderer draws.
    void updateScreenSize(int windowW, int windowH);

private:
    enum class PointerKind { Down, Move, Up };
    struct PointerEvent {
        PointerKind kind;
        Vec2 pixels;
    };

    void handle(const SDL_Event& event, Input& input);
    void focus(Input& input, bool gained);
    Vec2 windowToPixels(float x, float y) const;

    Engine& engine_;
    SDL_Window* window_;
    std::function<void(const TextEvent&)> textHandler_;
    std::deque<PointerEvent> pending_;
    std::optional<std::int64_t> finger_;  // the finger acting as the pointer
    bool pointerDown_ = false;            // after the queued events
    Vec2 lastPixels_;
    std::optional<bool> focused_;
};

}  // namespace tvm
