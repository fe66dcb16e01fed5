/*
 * Supplies a rectangle as four corner points in local units, and reports its size.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace tvm {

bool BoxCollider2D::localShape(Shape& out) const {
    // Written as a negated test so that NaN fails too; infinity passes it and needs isfinite().
    if (!(size.x > 0 && size.y > 0) || !std::isfinite(size.x) || !std::isfinite(size.y)) return false;
    const float hx = size.x / 2, hy = size.y / 2;
    out = {};
    out.count = 4;
    // Size 2 by 4 at offset (1, 0) gives (0, -2), (2, -2), (2, 2), (0, 2).
    out.points = {Vec2{offset.x - hx, offset.y - hy}, Vec2{offset.x + hx, offset.y - hy},
                  Vec2{offset.x + hx, offset.y + hy}, Vec2{offset.x - hx, offset.y + hy}};
    return true;
}

void BoxCollider2D::describe(nlohmann::json& out) const {
    Collider2D::describe(out);
    out["size"] = {size.x, size.y};
}

}  // namespace tvm
