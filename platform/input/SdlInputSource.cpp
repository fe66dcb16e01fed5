/*
 * Turns SDL events into calls on Input. Each poll drains SDL's queue through handle(); back,
 * focus, text, resize and quit act at once, while pointer events go into pending_ and are released
 * so that a frame sees at most one press or release. Mouse and touch share a single pointer,
 * tracked by pointerDown_ and finger_. Pointer positions are converted to screen pixels with a
 * bottom-left origin before they are queued.
 */
#include "platform/input/SdlInputSource.h"

#include <SDL.h>

#include "platform/core/Engine.h"

namespace tvm {

SdlInputSource::SdlInputSource(Engine& engine, SDL_Window* window) : engine_(engine), window_(window) {}

void SdlInputSource::setTextInput(bool on) {
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

// Mouse positions come in window units, which can differ from screen pixels on high-density
// displays: a window 800 wide with a screen 1600 wide gives sx = 2. At equal sizes with height
// 600, row 0 becomes 599 and row 599 becomes 0.
Vec2 SdlInputSource::windowToPixels(float x, float y) const {
    const int screenW = engine_.screenWidth(), screenH = engine_.screenHeight();
    int winW = screenW, winH = screenH;
    if (window_) SDL_GetWindowSize(window_, &winW, &winH);
    const float sx = winW > 0 ? float(screenW) / float(winW) : 1.f;
    const float sy = winH > 0 ? float(screenH) / float(winH) : 1.f;
    // SDL counts rows down from the top; our pixels count up from the bottom row (0 .. height-1).
    return {x * sx, float(screenH) - 1 - y * sy};
}

void SdlInputSource::updateScreenSize(int windowW, int windowH) {
    int w = windowW, h = windowH;
    // The renderer's output size wins over the window size when there is a renderer, because it is
    // measured in real pixels. Empty sizes are dropped.
    if (window_)
        if (SDL_Renderer* r = SDL_GetRenderer(window_)) SDL_GetRendererOutputSize(r, &w, &h);
    if (w > 0 && h > 0) engine_.setScreenSize(w, h);
}

void SdlInputSource::focus(Input& input, bool gained) {
    if (focused_ == gained) return;  // a phone reports going away both as focus and as background
    focused_ = gained;
    input.focus(gained);
    // A release that happens while we are away never reaches us; let go rather than stay held.
    if (!gained && pointerDown_) {
        // Queued behind events still waiting, so a press not yet delivered reaches Input before
        // its release.
        pending_.push_back({PointerKind::Up, lastPixels_});
        pointerDown_ = false;
        // With no finger tracked, later motion or lift events of the old touch match nothing and
        // are ignored.
        finger_.reset();
    }
}

void SdlInputSource::handle(const SDL_Event& e, Input& input) {
    // Queues a pointer event, dropping a second press or a release without a press. pointerDown_
    // therefore follows the newest queued event and may run ahead of what Input has been told.
    auto pointer = [this](PointerKind kind, Vec2 pixels) {
        if (kind == PointerKind::Down) {
            if (pointerDown_) return;
            pointerDown_ = true;
        } else if (kind == PointerKind::Up) {
            if (!pointerDown_) return;
            pointerDown_ = false;
        }
        lastPixels_ = pixels;
        pending_.push_back({kind, pixels});
    };
    // Text skips the pointer queue and reaches the handler immediately; without a handler it is
    // dropped.
    auto text = [this](TextEvent::Kind kind, std::string utf8 = {}) {
        if (textHandler_) textHandler_(TextEvent{kind, std::move(utf8)});
    };
    const float screenW = float(engine_.screenWidth()), screenH = float(engine_.screenHeight());
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // A touch also arrives as a synthetic mouse click; the finger events already count it.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // While a finger is the pointer, a real mouse is ignored too, so the two cannot mix in
            // one drag.
            if (finger_) break;
            pointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerKind::Down : PointerKind::Up,
                    windowToPixels(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || finger_) break;
            pointer(PointerKind::Move, windowToPixels(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
            if (finger_ || pointerDown_) break;  // only the first finger is the pointer
            finger_ = e.tfinger.fingerId;
            // Finger positions are fractions of the window counted from the top left. On a 1000 x
            // 500 screen, (0.25, 0.2) becomes (250, 400).
            pointer(PointerKind::Down, {e.tfinger.x * screenW, (1 - e.tfinger.y) * screenH});
            break;
        case SDL_FINGERMOTION:
            // An empty finger_ compares unequal to any id, so motion without a tracked finger also
            // stops here.
            if (finger_ != e.tfinger.fingerId) break;
            pointer(PointerKind::Move, {e.tfinger.x * screenW, (1 - e.tfinger.y) * screenH});
            break;
        case SDL_FINGERUP:
            if (finger_ != e.tfinger.fingerId) break;
            finger_.reset();
            pointer(PointerKind::Up, {e.tfinger.x * screenW, (1 - e.tfinger.y) * screenH});
            break;
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    // Key repeat is ignored for back and Enter, so holding the key acts once;
                    // Backspace accepts repeats, so holding it keeps deleting.
                    if (!e.key.repeat) input.back();
                    break;
                case SDLK_BACKSPACE: text(TextEvent::Kind::Backspace); break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    if (!e.key.repeat) text(TextEvent::Kind::Enter);
                    break;
                default: break;
            }
            break;
        case SDL_TEXTINPUT: text(TextEvent::Kind::Text, e.text.text); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focus(input, true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focus(input, false);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateScreenSize(e.window.data1, e.window.data2);
            break;
        case SDL_APP_WILLENTERBACKGROUND: focus(input, false); break;
        case SDL_APP_DIDENTERFOREGROUND: focus(input, true); break;
        case SDL_QUIT: engine_.quit(); break;
        default: break;
    }
}

void SdlInputSource::poll(Input& input, long) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, input);
    bool changed = false;  // whether the pointer went down or up in this frame already
    while (!pending_.empty()) {
        // Copied, not referenced, because pop_front() below destroys the queued element.
        const PointerEvent ev = pending_.front();
        // A quick tap queued as Down, Move, Up gives this frame Down and Move and leaves Up for
        // the next poll. Delivered together, the release would clear the held state before the
        // game could see it. Moves pass freely until a second press or release blocks the queue,
        // which keeps the order intact.
        if (ev.kind != PointerKind::Move && changed) break;
        pending_.pop_front();
        switch (ev.kind) {
            case PointerKind::Down: input.pointerDown(ev.pixels); break;
            case PointerKind::Move: input.pointerMove(ev.pixels); break;
            case PointerKind::Up: input.pointerUp(ev.pixels); break;
        }
        if (ev.kind != PointerKind::Move) changed = true;
    }
}

}  // namespace tvm
