/*
 * Supplies a circle as a centre and radius instead of corner points.
 */
#include "platform/physics/CircleCollider2D.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace tvm {

bool CircleCollider2D::localShape(Shape& out) const {
    // The negated comparison also rejects NaN; on failure out is left untouched.
    if (!(radius > 0) || !std::isfinite(radius)) return false;
    out = {};
    out.circle = true;
    out.center = offset;
    out.radius = radius;
    return true;
}

void CircleCollider2D::describe(nlohmann::json& out) const {
    Collider2D::describe(out);
    out["radius"] = radius;
}

}  // namespace tvm
