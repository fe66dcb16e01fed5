/*
 * Each frame the trail compares its own length with the bar's x scale. It copies a bar that is at
 * least as long; otherwise it waits out the delay and then shrinks steadily.
 */
#include "duel/LifeBarTrail.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace tvm {

void LifeBarTrail::start() {
    bar_ = required(barName);
    length = bar_ ? double(bar_->transform().localScale().x) : 0;
    waited = 0;
}

void LifeBarTrail::update() {
    if (!bar_) return;
    const double target = bar_->transform().localScale().x;
    if (length <= target) {
        // The bar is full again or grew (a new duel): the trail hides behind it.
        length = target;
        waited = 0;
    } else if (waited < delaySec) {
        waited += engine().deltaTime();
    } else {
        // The max keeps a long frame from draining past the bar. The wait stays used up until the
        // lengths meet, so a further drop during the drain gets no new delay.
        length = std::max(target, length - drainPerSec * engine().deltaTime());
    }
    const Vec3 s = transform().localScale();
    transform().setLocalScale({float(length), s.y, s.z});
}

void LifeBarTrail::describe(nlohmann::json& out) const {
    out["barName"] = barName;
    out["length"] = length;
    out["waited"] = waited;
}

}  // namespace tvm
