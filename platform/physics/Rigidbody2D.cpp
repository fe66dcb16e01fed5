/*
 * Keeps a body's settings, and a velocity that can be used before and after Box2D has a body for
 * it. Without body_, velocity_ holds the value; with it, reads come from Box2D. Destruction goes
 * through the world's detach.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include "platform/physics/PhysicsWorld.h"

namespace tvm {

// Reads the velocity through velocity(), so a copy of a moving body starts at its present speed.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other),
      bodyType(other.bodyType),
      gravityScale(other.gravityScale),
      fixedRotation(other.fixedRotation),
      movedByPosition(other.movedByPosition),
      ignoredObjects(other.ignoredObjects),
      velocity_(other.velocity()),
      velocityPending_(true) {}

Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->detach(*this);
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
    velocity_ = v;
    if (body_) {
        body_->SetLinearVelocity({v.x, v.y});
        if (v.x != 0 || v.y != 0) body_->SetAwake(true);
    } else {
        velocityPending_ = true;
    }
}

void Rigidbody2D::onCopied(const CopyMap& map) {
    // Objects outside the copied tree are not in the map and stay listed unchanged.
    for (GameObject*& o : ignoredObjects)
        if (auto it = map.find(o); it != map.end()) o = it->second;
}

void Rigidbody2D::describe(nlohmann::json& out) const {
    static constexpr const char* kTypeNames[] = {"Static", "Kinematic", "Dynamic"};
    // Indexed by the enum's value, so the names must keep BodyType's order.
    out["bodyType"] = kTypeNames[int(bodyType)];
    out["gravityScale"] = gravityScale;
    out["fixedRotation"] = fixedRotation;
    out["movedByPosition"] = movedByPosition;
}

}  // namespace tvm
