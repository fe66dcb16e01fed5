/*
 * Turns the corner list into the shape a collider is built from, and writes the same list to JSON
 * without the offset added.
 */
#include "platform/physics/PolygonCollider2D.h"

#include <nlohmann/json.hpp>

namespace tvm {

bool PolygonCollider2D::localShape(Shape& out) const {
    if (points.size() < 3 || points.size() > std::size_t(kMaxPoints)) return false;
    out = {};
    out.count = int(points.size());
    // Corner (2, 3) with offset (1, 0) goes out as (3, 3).
    for (std::size_t i = 0; i < points.size(); ++i) out.points[i] = points[i] + offset;
    return true;
}

void PolygonCollider2D::describe(nlohmann::json& out) const {
    Collider2D::describe(out);
    auto list = nlohmann::json::array();
    for (Vec2 p : points) list.push_back({p.x, p.y});
    out["points"] = list;
}

}  // namespace tvm
