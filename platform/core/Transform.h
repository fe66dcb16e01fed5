#pragma once
// Where an object is: local position, rotation about the screen normal (degrees, counter-clockwise)
// and scale relative to its parent, and the world values derived from them.

#include <vector>

#include "platform/core/Vec3.h"

namespace tvm {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The object this transform places.
    GameObject& gameObject() const { return owner_; }

    /// Position relative to the parent (world units, or canvas pixels under a canvas).
    Vec3 localPosition() const { return localPosition_; }
    /// Sets the position relative to the parent.
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    /// Position in the world.
    Vec3 position() const;
    /// Moves the object so that its world position is p.
    void setPosition(Vec3 p);

    /// Rotation about the screen normal relative to the parent, degrees.
    float localRotation() const { return localRotation_; }
    /// Sets the rotation relative to the parent, degrees.
    void setLocalRotation(float degrees) { localRotation_ = degrees; }
    /// Rotation in the world, degrees.
    float rotation() const;
    /// Sets the world rotation, degrees.
    void setRotation(float degrees);

    /// Scale relative to the parent.
    Vec3 localScale() const { return localScale_; }
    /// Sets the scale relative to the parent.
    void setLocalScale(Vec3 s) { localScale_ = s; }
    /// The product of the scales up to the root.
    Vec3 lossyScale() const;

    /// The parent, or null for a root object.
    Transform* parent() const { return parent_; }
    /// The children in the order they were attached.
    const std::vector<Transform*>& children() const { return children_; }
    /// Re-parents; with keepWorld the world position, rotation and scale stay as they were.
    void setParent(Transform* parent, bool keepWorld = true);

    /// A point given in this object's local frame, in world coordinates.
    Vec3 transformPoint(Vec3 local) const;
    /// A world point in this object's local frame.
    Vec3 inverseTransformPoint(Vec3 world) const;

private:
    friend class Scene;  // unlinks transforms wholesale when objects are removed
    GameObject& owner_;
    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace tvm
