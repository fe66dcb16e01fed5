#pragma once
// The view onto the world: an orthographic camera placed by its object's transform. Its playfield,
// twice orthographicSize tall and 1067 / 600 of that wide, is shown exactly over the virtual
// screen (platform/core/VirtualScreen.h), so world and interface agree at every screen shape:
// what lies beyond the playfield (left and right on a wide screen, above and below on a 4:3 one)
// shows more of the world. The camera's rotation and scale are not applied: the views are upright.

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"

namespace tvm {

class Camera : public Component {
    TVM_COMPONENT(Camera)
public:
    /// Half the playfield's height, in world units.
    float orthographicSize = 5;
    /// What the screen is cleared to before the world is drawn.
    Color backgroundColor = Color::rgb255(49, 77, 121);

    /// Screen pixels per world unit on a widthPx x heightPx screen.
    float pixelsPerUnit(int widthPx, int heightPx) const;
    /// A world point in screen pixels (origin bottom left) on a widthPx x heightPx screen.
    Vec2 worldToScreen(Vec3 world, int widthPx, int heightPx) const;
    /// A screen point (pixels, origin bottom left) in world units, on the camera's plane (z 0).
    Vec3 screenToWorld(Vec2 pixels, int widthPx, int heightPx) const;

    /// The mapping for a camera of the given half height, also used when a scene has no camera.
    static float pixelsPerUnit(float orthographicSize, int widthPx, int heightPx);
    /// World to screen pixels for a view centred on center.
    static Vec2 worldToScreen(Vec2 center, float orthographicSize, Vec3 world, int widthPx, int heightPx);
    /// Screen pixels to world for a view centred on center.
    static Vec3 screenToWorld(Vec2 center, float orthographicSize, Vec2 pixels, int widthPx, int heightPx);

    void describe(nlohmann::json& out) const override;
};

}  // namespace tvm
