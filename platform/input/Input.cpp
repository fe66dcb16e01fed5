#include "platform/input/Input.h"

namespace tvm {

void Input::beginFrame() {
    pressed_ = false;
    released_ = false;
    back_ = false;
    focus_.reset();
    held_ = down_;
}

void Input::pointerDown(Vec2 pixels) {
    if (down_) return;  // a second finger, or a touch also reported as a mouse press
    down_ = true;
    pressed_ = true;
    held_ = true;
    position_ = pixels;
    pressPosition_ = pixels;
}

void Input::pointerMove(Vec2 pixels) { position_ = pixels; }

void Input::pointerUp(Vec2 pixels) {
    if (!down_) return;
    down_ = false;
    released_ = true;
    held_ = false;
    position_ = pixels;
}

}  // namespace tvm
