/*
 * Turns a wrapped clock into one eased factor each frame, which drives the glow's opacity and
 * scale together.
 */
#include "online/WaitingLamp.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace tvm {

void WaitingLamp::update() {
    // Wrapping causes no jump, since the cosine below is equal at 0 and kPeriodSec.
    elapsed = std::fmod(elapsed + engine().deltaTime(), kPeriodSec);
    GameObject* glow = gameObject().findChild("LampGlow");
    Image* image = glow ? glow->getComponent<Image>() : nullptr;
    if (!image) return;
    // 0 at the dimmest, 1 at the brightest, easing in and out.
    const float f = float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * elapsed / kPeriodSec));
    // At elapsed 0.4, f is 0.5: opacity 0.575, scale 0.86.
    image->color.a = kDimmest + (kBrightest - kDimmest) * f;
    const float s = kSmallest + (kLargest - kSmallest) * f;
    glow->transform().setLocalScale({s, s, 1});
}

void WaitingLamp::describe(nlohmann::json& out) const { out["elapsed"] = elapsed; }

}  // namespace tvm
