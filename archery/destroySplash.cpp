/*
 * Plays a flip-book from the object's children in a routine that start() launches, then destroys
 * the object.
 */
#include "archery/destroySplash.h"

#include "platform/core/Engine.h"

namespace tvm {
namespace {

void showChild(GameObject& o, int i, bool on) {
    const auto& children = o.transform().children();
    // A missing child is skipped, so a splash with fewer frames still runs its full time.
    if (i >= 0 && std::size_t(i) < children.size()) children[std::size_t(i)]->gameObject().setActive(on);
}

}  // namespace

void destroySplash::start() { startRoutine(play()); }

Routine destroySplash::play() {
    int i = 0;
    showChild(gameObject(), i, true);
    co_await WaitSeconds{kFrameSec};
    for (;;) {
        showChild(gameObject(), i, false);
        i += 1;
        // i reaches 6 after about 0.3 seconds, six frames of 0.05.
        if (i > kFrames - 1) {
            scene().destroy(gameObject());
            co_return;
        }
        showChild(gameObject(), i, true);
        co_await WaitSeconds{kFrameSec};
    }
}

}  // namespace tvm
