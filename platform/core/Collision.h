#pragma once

#include "platform/core/Vec2.h"

namespace tvm {

class GameObject;

/// A contact reported to a component: the other object and the first contact point (world units).
struct Collision {
    GameObject* other = nullptr;
    Vec2 point;
    bool hasPoint = false;
};

}  // namespace tvm
