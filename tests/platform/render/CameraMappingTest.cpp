// World units to screen pixels and back, through the scene's camera, at the two screen shapes we ship.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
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

TEST(CameraMapping, NonPositiveSizeDoesNotDivideByZero) {
    Engine engine;
    engine.scene().createObject("cam").addComponent<Camera>().orthographicSize = 0;
    const Vec2 px = RenderSystem::worldToScreen(engine, {1, 1, 0});
    EXPECT_TRUE(std::isfinite(px.x) && std::isfinite(px.y));
    EXPECT_GT(RenderSystem::pixelsPerUnit(engine), 0);
}

}  // namespace
