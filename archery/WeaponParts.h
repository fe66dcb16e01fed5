#pragma once
// The pieces every weapon's template is made of: its root under the scene's "Weapons", pictures
// drawn at the weapons' depth, and the parts that kill what they sweep across. Each weapon's
// buildTemplate() makes its template from these.

#include <string>
#include <utility>

#include "duel/SceneKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Vec3.h"
#include "platform/physics/Rigidbody2D.h"

namespace tvm {

class Scene;

class WeaponParts {
public:
    /// A picture named name showing image at size (world units), at the local position at.
    static GameObject& picture(Scene& scene, const std::string& name, const std::string& image, Vec2 size, Vec3 at,
                               GameObject* parent, int order = SceneKit::kOrderWeapon);

    /// A template's root, named as the weapon's behaviour, under group, at the world's origin.
    static GameObject& root(Scene& scene, GameObject& group, const std::string& name);

    /// Makes part kill what it sweeps across: moved by setting its position, its collider (a
    /// copy of shape) a trigger carrying the kill tag.
    template <class Shape>
    static Shape& killer(GameObject& part, const std::string& tag, Shape&& shape) {
        part.setTag(tag);
        part.addComponent<Rigidbody2D>().movedByPosition = true;
        Shape& c = part.addComponent<Shape>(std::forward<Shape>(shape));
        c.isTrigger = true;
        return c;
    }
};

}  // namespace tvm
