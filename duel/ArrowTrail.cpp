#include "duel/ArrowTrail.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace tvm {

void ArrowTrail::hideStreak() {
    if (streak && streak->activeSelf()) streak->setActive(false);
}

void ArrowTrail::update() {
    if (!arrow || !arrow->activeInHierarchy()) {
        points_.clear();
        hideStreak();
        return;
    }
    const Vec3 at = arrow->transform().position();
    if (!points_.empty()) {
        const float step = std::hypot(at.x - points_.front().x, at.y - points_.front().y);
        if (step < 1e-4f || step > kJump) points_.clear();
    }
    points_.insert(points_.begin(), at);
    if (points_.size() > std::size_t(kSteps) + 1) points_.resize(std::size_t(kSteps) + 1);
    if (!streak) return;
    if (points_.size() < 2) {
        hideStreak();
        return;
    }
    Look look = looks.empty() ? Look{} : looks.front();
    if (const auto* sprite = arrow->getComponent<SpriteRenderer>())
        for (const Look& l : looks)
            if (l.picture == sprite->image()) look = l;
    // The arrow may still move this frame after the trail has looked (the flight runs in the
    // physics step): the streak reaches one more step ahead, under the arrow, to meet it.
    const Vec3 head{2 * at.x - points_[1].x, 2 * at.y - points_[1].y, at.z};
    Vec3 tail = points_.back();
    // Never longer than its picture: a fast arrow's streak starts nearer behind it.
    const float full = std::hypot(head.x - tail.x, head.y - tail.y);
    if (full > kPictureLength) {
        const float keep = kPictureLength / full;
        tail = {head.x + (tail.x - head.x) * keep, head.y + (tail.y - head.y) * keep, tail.z};
    }
    const float dx = head.x - tail.x, dy = head.y - tail.y;
    streak->transform().setPosition({(head.x + tail.x) / 2, (head.y + tail.y) / 2, at.z});
    streak->transform().setRotation(std::atan2(dy, dx) * 57.29578f);
    streak->transform().setLocalScale({std::hypot(dx, dy) / kPictureLength, look.width, 1});
    if (auto* sprite = streak->getComponent<SpriteRenderer>()) sprite->setColor(look.color);
    if (!streak->activeSelf()) streak->setActive(true);
}

void ArrowTrail::describe(nlohmann::json& out) const { out["points"] = points_.size(); }

}  // namespace tvm
