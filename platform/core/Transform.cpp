/*
 * Turns local placements into world ones and back, for a tree that rotates in the x-y plane only,
 * in degrees. World values are not stored: each query climbs the parents, so moving a parent shows
 * in its descendants at once, and the world setters convert into the parent's space before
 * storing.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace tvm {
namespace {

// A positive angle turns x towards y: (1, 0) by 90 gives (0, 1).
Vec2 rotate(Vec2 v, float degrees) {
    const double r = double(degrees) * std::numbers::pi / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    return {float(c * v.x - s * v.y), float(s * v.x + c * v.y)};
}

}  // namespace

Vec3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

void Transform::setPosition(Vec3 p) { localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p; }

float Transform::rotation() const { return parent_ ? parent_->rotation() + localRotation_ : localRotation_; }

void Transform::setRotation(float degrees) { localRotation_ = parent_ ? degrees - parent_->rotation() : degrees; }

Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    Vec3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

// Scales, then rotates, then moves. At position (10, 0, 0), rotation 90 and scale 2, local (1, 0,
// 0) becomes (10, 2, 0).
Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 s = lossyScale();
    Vec2 r = rotate({local.x * s.x, local.y * s.y}, rotation());
    Vec3 origin = position();
    return {origin.x + r.x, origin.y + r.y, origin.z + local.z * s.z};
}

// Undoes transformPoint() in reverse order. An axis with zero scale cannot be undone and gives 0.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 origin = position();
    Vec3 s = lossyScale();
    Vec2 r = rotate({world.x - origin.x, world.y - origin.y}, -rotation());
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.f : a / b; };
    return {safeDiv(r.x, s.x), safeDiv(r.y, s.y), safeDiv(world.z - origin.z, s.z)};
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // World placement and interface membership must be read before the links change.
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    const bool wasOnInterface = owner_.scene().touchesInterface(owner_);
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    owner_.scene().structureChanged(owner_, wasOnInterface);
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
        // A world scale of 6 under a parent scale of 2 is stored as 3.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        auto safeDiv = [](float a, float b) { return b == 0 ? 0.f : a / b; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    }
}

}  // namespace tvm
