#pragma once

#include "platform/core/Vec2.h"

namespace tvm {

class Collider2D;
class GameObject;

/// The nearest collider a ray met: where, and which way its surface faces there.
struct RaycastHit2D {
    GameObject* object = nullptr;    ///< the object the hit collider is on
    Collider2D* collider = nullptr;  ///< the hit collider
    Vec2 point;                      ///< on the collider's surface, world units
    Vec2 normal;                     ///< unit normal of the surface at the point
    float fraction = 0;              ///< how far along the ray, 0 at its start and 1 at its end
};

}  // namespace tvm
