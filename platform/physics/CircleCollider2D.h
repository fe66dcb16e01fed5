#pragma once

#include "platform/physics/Collider2D.h"

namespace tvm {

/// A circle centred at the offset; a non-uniform scale uses the larger of its two parts.
class CircleCollider2D : public Collider2D {
    TVM_COMPONENT(CircleCollider2D)
public:
    CircleCollider2D() = default;
    /// A circle of the given radius.
    explicit CircleCollider2D(float circleRadius) : radius(circleRadius) {}

    /// Radius in the object's local units; must be positive.
    float radius = 0.5f;

    /// The centre and radius; false when the radius is not positive.
    bool localShape(Shape& out) const override;
    /// Writes isTrigger, offset and radius.
    void describe(nlohmann::json& out) const override;
};

}  // namespace tvm
