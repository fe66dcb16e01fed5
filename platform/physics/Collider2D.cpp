/*
 * Unhooks a dying collider from its physics world and writes its common fields as JSON.
 */
#include "platform/physics/Collider2D.h"

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace tvm {

Collider2D::~Collider2D() {
    // Null if the collider was never registered or the world was destroyed first.
    if (world_) world_->detach(*this);
}

const std::string& Collider2D::tag() const { return gameObject().tag(); }

void Collider2D::describe(nlohmann::json& out) const {
    out["isTrigger"] = isTrigger;
    out["offset"] = {offset.x, offset.y};
}

}  // namespace tvm
