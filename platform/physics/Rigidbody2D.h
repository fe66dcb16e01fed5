#pragma once
// Makes its object (and the colliders on it and its descendants) one physics body.
//
// A body moved by setting its position (movedByPosition) is how arrows fly: game code places it
// each frame and the physics step reports every collider on the path from where it was at the
// last step to where it is now, nearest first, with the point on that collider's surface where it
// was met. Nothing pushes such a body. Its path starts afresh (no sweep, only what it overlaps
// where it stands) on its first step, after its object is shown again, after a switch of mode,
// and after resetPath().

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vec2.h"

class b2Body;

namespace tvm {

class Collider2D;
class PhysicsWorld;

class Rigidbody2D : public Component {
    TVM_COMPONENT(Rigidbody2D)
public:
    enum class BodyType { Static, Kinematic, Dynamic };

    Rigidbody2D() = default;
    /// A body of the given type.
    explicit Rigidbody2D(BodyType type) : bodyType(type) {}
    // A copy takes the fields only: its body is built when the world first meets it.
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    /// How the body moves; ignored while movedByPosition is set.
    BodyType bodyType = BodyType::Dynamic;
    /// Multiplies the world's gravity for this body (dynamic bodies only).
    float gravityScale = 1;
    /// Keeps a dynamic body from turning.
    bool fixedRotation = false;
    /// Moved by setting its position: dynamic, no gravity, no turning, never asleep, never pushed;
    /// what it meets is found along the path it was moved since the last step.
    bool movedByPosition = false;
    /// Objects (with their descendants) this body's path never reports, e.g. an arrow's own archer.
    /// Entries are only compared, never followed, so a removed object may stay listed.
    std::vector<GameObject*> ignoredObjects;

    /// Velocity in world units per second (the set value until the body exists).
    Vec2 velocity() const;
    /// Sets the velocity of a dynamic or kinematic body.
    void setVelocity(Vec2 v);
    /// The next step takes the current position as the start of the path: a jump, not a flight.
    void resetPath() { freshPath_ = true; }
    /// Whether the body exists in a physics world now.
    bool inWorld() const { return body_ != nullptr; }

    /// Entries of ignoredObjects inside a copied tree point at their copies.
    void onCopied(const CopyMap& map) override;
    /// Writes bodyType, gravityScale, fixedRotation and movedByPosition.
    void describe(nlohmann::json& out) const override;

private:
    friend class PhysicsWorld;
    // A collider a moved-by-position body is touching, with its own collider that touches it.
    struct Touch {
        Collider2D* other = nullptr;
        Collider2D* own = nullptr;
        bool trigger = false;
    };

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    Vec2 velocity_;
    bool velocityPending_ = false;
    bool freshPath_ = true;
    bool appliedMover_ = false;  // the mode the body was built with; read inside the world's callbacks
    Vec2 pathStart_;             // where a moved body was at the last step
    float pathStartAngle_ = 0;   // radians
    Vec2 stepPathFrom_;          // where this step's path began, kept for the bodies swept after it
    float stepPathFromAngle_ = 0;
    Vec2 placedPosition_;        // the pose this frame's step placed it at
    float placedAngle_ = 0;
    Vec2 seenPosition_;  // the transform as last written or read, to notice game code moving it
    float seenRotation_ = 0;
    Vec2 stepStartPosition_;  // the body's pose before the step, to see whether it moved
    float stepStartAngle_ = 0;
    std::vector<Touch> touching_;
    long serial_ = 0;
};

}  // namespace tvm
