#pragma once
// A shape on an object that other colliders touch. It belongs to the body of the nearest
// Rigidbody2D on its object or an ancestor; without one it is static. It follows its object's
// world position, rotation and scale; it takes part only while its object is shown and it is enabled.

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Vec2.h"

class b2Body;
class b2Fixture;

namespace tvm {

class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    /// A trigger (sensor) reports onTriggerEnter/onTriggerExit and never blocks anything.
    bool isTrigger = false;
    /// Centre of the shape in the object's local units.
    Vec2 offset;

    /// The tag of the collider's object, carried to whatever it touches.
    const std::string& tag() const;
    /// The body this collider belongs to, or null while it is static (or not yet in a world).
    Rigidbody2D* attachedRigidbody() const { return attached_; }
    /// Whether the collider has a shape in the physics world now.
    bool inWorld() const { return fixture_ != nullptr; }

    /// An outline in the object's local units, before scale, offset included.
    struct Shape {
        bool circle = false;
        Vec2 center;       ///< circles
        float radius = 0;  ///< circles
        int count = 0;     ///< polygons: number of points used
        std::array<Vec2, 8> points{};
    };
    /// The collider's outline; false when its fields describe no usable shape.
    virtual bool localShape(Shape& out) const = 0;

    /// Writes isTrigger and offset.
    void describe(nlohmann::json& out) const override;

protected:
    Collider2D() = default;
    // A copy takes the fields only: its shape is built when the world first meets it.
    Collider2D(const Collider2D& other) : Component(other), isTrigger(other.isTrigger), offset(other.offset) {}

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // the static body of a collider without a Rigidbody2D
    Rigidbody2D* attached_ = nullptr;
    Shape built_;  // the outline of fixture_ in its body's frame, to see when it must be rebuilt
    bool builtSensor_ = false;
    bool warned_ = false;
    long serial_ = 0;  // order in which the world met it; keeps reports deterministic
};

}  // namespace tvm
