/*
 * Moves one sprite upwards and fades it by the time since start(), then destroys its object; the
 * opacity is worked out afresh each frame from the colour start() saved, so the fading never
 * compounds.
 */
#include "archery/QuiverShow.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"

namespace tvm {

void QuiverShow::start() {
    shownFor = 0;
    if (auto* sprite = gameObject().getComponent<SpriteRenderer>()) own_ = sprite->color();
}

void QuiverShow::update() {
    const double dt = engine().deltaTime();
    shownFor += dt;
    const Vec3 p = transform().position();
    transform().setPosition({p.x, p.y + float(kRisePerSec * dt), p.z});
    // Stays at 1 until 0.7 s, then falls evenly: at 0.95 s it is (1.2 - 0.95) / 0.5 = 0.5.
    const double fade = std::clamp((kLifeSec - shownFor) / kFadeSec, 0.0, 1.0);
    if (auto* sprite = gameObject().getComponent<SpriteRenderer>())
        sprite->setColor({own_.r, own_.g, own_.b, own_.a * float(fade)});
    if (shownFor >= kLifeSec) scene().destroy(gameObject());
}

void QuiverShow::describe(nlohmann::json& out) const { out["shownFor"] = shownFor; }

}  // namespace tvm
