#pragma once

#include <vector>

#include "platform/physics/Collider2D.h"

namespace tvm {

/// A convex polygon of 3 to 8 points (local units, either winding), moved by the offset. A polygon
/// that is not convex, too small or has too many points gets no shape and a warning in the log.
class PolygonCollider2D : public Collider2D {
    TVM_COMPONENT(PolygonCollider2D)
public:
    PolygonCollider2D() = default;
    /// A polygon through the given points.
    explicit PolygonCollider2D(std::vector<Vec2> polygonPoints) : points(std::move(polygonPoints)) {}

    /// Most points a polygon may have.
    static constexpr int kMaxPoints = 8;
    /// The corners, in order around the polygon.
    std::vector<Vec2> points;

    /// The corners moved by the offset; false for fewer than 3 or more than kMaxPoints points.
    bool localShape(Shape& out) const override;
    /// Writes isTrigger, offset and points.
    void describe(nlohmann::json& out) const override;
};

}  // namespace tvm
