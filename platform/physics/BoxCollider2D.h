#pragma once

#include "platform/physics/Collider2D.h"

namespace tvm {

/// A rectangle of the given size (local units) centred at the offset.
class BoxCollider2D : public Collider2D {
    TVM_COMPONENT(BoxCollider2D)
public:
    BoxCollider2D() = default;
    /// A box of the given size.
    explicit BoxCollider2D(Vec2 boxSize) : size(boxSize) {}

    /// Width and height in the object's local units; both must be positive.
    Vec2 size{1, 1};

    /// The four corners; false when a side is not positive.
    bool localShape(Shape& out) const override;
    /// Writes isTrigger, offset and size.
    void describe(nlohmann::json& out) const override;
};

}  // namespace tvm
