/*
 * Converts between world units and screen pixels for an upright view. Both directions take their
 * scale from the static pixelsPerUnit, so they undo each other in x and y; the member versions
 * pass in the object's position and orthographicSize.
 */
#include "platform/render/Camera.h"

#include <nlohmann/json.hpp>

#include "platform/core/Transform.h"
#include "platform/core/VirtualScreen.h"

namespace tvm {

// Size 5 fits 10 world units into the virtual screen's height, giving scale * kHeight / 10.
float Camera::pixelsPerUnit(float orthographicSize, int widthPx, int heightPx) {
    // A zero or negative size would divide by zero or turn the world upside down.
    if (orthographicSize <= 0) return 1;
    // The playfield's height is the virtual screen's; the virtual screen's scale does the rest.
    return VirtualScreen::forWindow(widthPx, heightPx).scale * VirtualScreen::kHeight / (2 * orthographicSize);
}

Vec2 Camera::worldToScreen(Vec2 center, float orthographicSize, Vec3 world, int widthPx, int heightPx) {
    const float ppu = pixelsPerUnit(orthographicSize, widthPx, heightPx);
    // At 40 pixels per unit on an 800 pixel wide screen, a point 2 units right of center lands at
    // 2 * 40 + 400 = 480.
    return {(world.x - center.x) * ppu + float(widthPx) / 2, (world.y - center.y) * ppu + float(heightPx) / 2};
}

Vec3 Camera::screenToWorld(Vec2 center, float orthographicSize, Vec2 pixels, int widthPx, int heightPx) {
    const float ppu = pixelsPerUnit(orthographicSize, widthPx, heightPx);
    // The reverse: pixel 480 gives (480 - 400) / 40 = 2 units right of center.
    return {(pixels.x - float(widthPx) / 2) / ppu + center.x, (pixels.y - float(heightPx) / 2) / ppu + center.y, 0};
}

float Camera::pixelsPerUnit(int widthPx, int heightPx) const {
    return pixelsPerUnit(orthographicSize, widthPx, heightPx);
}

Vec2 Camera::worldToScreen(Vec3 world, int widthPx, int heightPx) const {
    return worldToScreen(transform().position().xy(), orthographicSize, world, widthPx, heightPx);
}

Vec3 Camera::screenToWorld(Vec2 pixels, int widthPx, int heightPx) const {
    return screenToWorld(transform().position().xy(), orthographicSize, pixels, widthPx, heightPx);
}

void Camera::describe(nlohmann::json& out) const {
    out["orthographicSize"] = orthographicSize;
    out["backgroundColor"] = {backgroundColor.r, backgroundColor.g, backgroundColor.b, backgroundColor.a};
}

}  // namespace tvm
