/*
 * Plays a hit's flash and camera shake on two separate countdowns. strike() places the flash and
 * arms them; update() derives the flash's size and opacity and the camera's offset from the time
 * left.
 */
#include "duel/HitImpact.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace tvm {

void HitImpact::strike(Vec3 at, float strength) {
    if (flash) {
        flash->transform().setPosition({at.x, at.y, flash->transform().position().z});
        flash->setActive(true);
        flashLeft_ = kFlashSec;
    }
    if (shakeSwing * strength <= 0) return;
    // The home position is read only when no shake is running: mid-shake the camera is off its
    // place, and taking that as home would leave it shifted for good.
    if (shakeLeft_ <= 0) {
        Camera* cam = scene().findComponent<Camera>();
        camera_ = cam ? &cam->gameObject() : nullptr;
        if (camera_) cameraHome_ = camera_->transform().position();
    }
    strength_ = strength;
    // Without a camera the countdown stays at 0, since update() would never run it down and
    // active() would stay true.
    shakeLeft_ = camera_ ? kShakeSec : 0;
}

void HitImpact::update() {
    const double dt = engine().deltaTime();
    if (flashLeft_ > 0) {
        flashLeft_ = std::max(0.0, flashLeft_ - dt);
        const float t = float(1 - flashLeft_ / kFlashSec);  // 0 to 1
        if (flash) {
            const float size = flashSize * (0.5f + 0.5f * t);
            flash->transform().setLocalScale({size, size, 1});
            // Opacity falls slowly at first, then faster: halfway, at t = 0.5, it is still 0.75.
            if (auto* sprite = flash->getComponent<SpriteRenderer>()) sprite->setColor({1, 1, 1, 1 - t * t});
            if (flashLeft_ <= 0) flash->setActive(false);
        }
    }
    if (shakeLeft_ > 0 && camera_) {
        shakeLeft_ = std::max(0.0, shakeLeft_ - dt);
        const float fade = float(shakeLeft_ / kShakeSec);
        const float t = float(kShakeSec - shakeLeft_);
        const float swing = shakeSwing * strength_ * fade;
        camera_->transform().setPosition(
            {cameraHome_.x + swing * std::sin(t * 97.f), cameraHome_.y + swing * 0.6f * std::cos(t * 71.f), cameraHome_.z});
        if (shakeLeft_ <= 0) camera_->transform().setPosition(cameraHome_);
    }
}

void HitImpact::describe(nlohmann::json& out) const {
    out["flashLeft"] = flashLeft_;
    out["shakeLeft"] = shakeLeft_;
}

}  // namespace tvm
