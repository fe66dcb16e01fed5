// World units to screen pixels and back, through the scene's camera, at the two screen shapes we ship.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/VirtualScreen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

using namespace tvm;

namespace {

struct MappingCase {
    int width, height;
    std::optional<float> orthographicSize;  // nothing: the scene has no camera
    Vec2 cameraAt;
    Vec3 world;
    Vec2 pixels;
};

class CameraMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(CameraMapping, WorldToScreenAndBack) {
    const MappingCase& c = GetParam();
    Engine engine;
    engine.setScreenSize(c.width, c.height);
    if (c.orthographicSize) {
        GameObject& cam = engine.scene().createObject("Main Camera");
        cam.transform().setPosition({c.cameraAt.x, c.cameraAt.y, -10});
        cam.addComponent<Camera>().orthographicSize = *c.orthographicSize;
    }
    const Vec2 px = RenderSystem::worldToScreen(engine, c.world);
    EXPECT_NEAR(px.x, c.pixels.x, 1e-3);
    EXPECT_NEAR(px.y, c.pixels.y, 1e-3);
    const Vec3 back = RenderSystem::screenToWorld(engine, c.pixels);
    EXPECT_NEAR(back.x, c.world.x, 1e-4);
    EXPECT_NEAR(back.y, c.world.y, 1e-4);
}

// 1067 x 600 with half height 5: 60 px a unit. 2400 x 1080: 108 px a unit.
INSTANTIATE_TEST_SUITE_P(
    Screens, CameraMapping,
    ::testing::Values(MappingCase{1067, 600, 5.f, {0, 0}, {0, 0, 0}, {533.5f, 300}},
                      MappingCase{1067, 600, 5.f, {0, 0}, {0, 5, 0}, {533.5f, 600}},
                      MappingCase{1067, 600, 5.f, {0, 0}, {-5, -5, 0}, {233.5f, 0}},
                      MappingCase{1067, 600, 5.f, {0, 0}, {1, 2, 0}, {593.5f, 420}},
                      MappingCase{1067, 600, 5.f, {0, 0}, {1067.f / 120, 0, 0}, {1067, 300}},
                      MappingCase{2400, 1080, 5.f, {0, 0}, {0, 0, 0}, {1200, 540}},
                      MappingCase{2400, 1080, 5.f, {0, 0}, {0, 5, 0}, {1200, 1080}},
                      MappingCase{2400, 1080, 5.f, {0, 0}, {-5, -5, 0}, {660, 0}},
                      MappingCase{2400, 1080, 5.f, {0, 0}, {1, 2, 0}, {1308, 756}},
                      MappingCase{2400, 1080, 5.f, {0, 0}, {-2400.f / 216, 0, 0}, {0, 540}},
                      // 800 x 600 is narrower than the playfield: fitted to the width (800 / 1067 x 60
                      // px a unit), with more sky above and more ground below
                      MappingCase{800, 600, 5.f, {0, 0}, {0, 0, 0}, {400, 300}},
                      MappingCase{800, 600, 5.f, {0, 0}, {1067.f / 120, 5, 0}, {800, 300 + 300 * 800.f / 1067}},
                      MappingCase{800, 600, 5.f, {0, 0}, {-1067.f / 120, -5, 0}, {0, 300 - 300 * 800.f / 1067}},
                      // a moved, zoomed camera: 120 px a unit, centred on (3, -1)
                      MappingCase{1067, 600, 2.5f, {3, -1}, {3, -1, 0}, {533.5f, 300}},
                      MappingCase{1067, 600, 2.5f, {3, -1}, {4, 0, 0}, {653.5f, 420}},
                      // no camera: the default view, half height 5 at the origin
                      MappingCase{1067, 600, std::nullopt, {0, 0}, {1, 2, 0}, {593.5f, 420}},
                      MappingCase{2400, 1080, std::nullopt, {0, 0}, {1, 2, 0}, {1308, 756}}),
    [](const ::testing::TestParamInfo<MappingCase>& p) {
        return std::to_string(p.param.width) + "x" + std::to_string(p.param.height) + "_" +
               std::to_string(p.index);
    });

// The camera's playfield lies exactly over the virtual screen at every shape, so what the world
// shows at a virtual point is what a pointer there reads.
TEST(CameraMapping, PlayfieldCornersAreTheVirtualScreensCorners) {
    const struct {
        int width, height;
    } windows[] = {{1067, 600}, {800, 600}, {2400, 1080}, {2560, 1080}, {3200, 1080}, {1080, 2400}, {1, 1}};
    for (const auto& w : windows) {
        Engine engine;
        engine.setScreenSize(w.width, w.height);
        engine.scene().createObject("Main Camera").addComponent<Camera>().orthographicSize = 5;
        const VirtualScreen screen = VirtualScreen::of(engine);
        const float halfWidth = 5 * VirtualScreen::kWidth / VirtualScreen::kHeight;
        for (Vec2 corner : {Vec2{-1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
            const Vec2 px = RenderSystem::worldToScreen(engine, {corner.x * halfWidth, corner.y * 5, 0});
            const Vec2 v = screen.toVirtual(px);
            EXPECT_NEAR(v.x, (corner.x + 1) / 2 * VirtualScreen::kWidth, 0.01f) << w.width << "x" << w.height;
            EXPECT_NEAR(v.y, (corner.y + 1) / 2 * VirtualScreen::kHeight, 0.01f) << w.width << "x" << w.height;
        }
        // The virtual screen fits inside the window, touching two opposite edges, centred.
        const Vec2 far = screen.toWindow({VirtualScreen::kWidth, VirtualScreen::kHeight});
        EXPECT_GE(screen.offset.x, 0);
        EXPECT_GE(screen.offset.y, 0);
        EXPECT_LE(far.x, screen.window.x + 0.01f);
        EXPECT_LE(far.y, screen.window.y + 0.01f);
        EXPECT_TRUE(screen.offset.x < 0.01f || screen.offset.y < 0.01f);
        EXPECT_NEAR(screen.offset.x, screen.window.x - far.x, 0.01f);
        EXPECT_NEAR(screen.offset.y, screen.window.y - far.y, 0.01f);
    }
}

TEST(CameraMapping, NonPositiveSizeDoesNotDivideByZero) {
    Engine engine;
    engine.scene().createObject("cam").addComponent<Camera>().orthographicSize = 0;
    const Vec2 px = RenderSystem::worldToScreen(engine, {1, 1, 0});
    EXPECT_TRUE(std::isfinite(px.x) && std::isfinite(px.y));
    EXPECT_GT(RenderSystem::pixelsPerUnit(engine), 0);
}

}  // namespace
