// Every screen shape, from 4:3 to beyond 21:9 and after a resize in the middle of the duel: a press
// at an archer's feet, and one in the middle of the zone the lesson draws, aim that archer; the
// zone the lesson draws is exactly the zone where input works.

#include <optional>
#include <string>

#include "frontend/FrontendScenes.h"
#include "platform/core/VirtualScreen.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/duel/DuelFixture.h"

using namespace tvm;

namespace {

struct Shape {
    const char* name;
    int width, height;
    std::optional<std::pair<int, int>> startedAt;  // the duel began at this size, then the window changed
};

// A window rectangle in pixels.
struct Box {
    Vec2 min, max;
    Vec2 middle() const { return (min + max) * 0.5f; }
};

class ScreenShape : public DuelFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        DuelFixture::SetUp();
        FrontendScenes::registerAll(engine.scenes());
        const Shape& s = GetParam();
        const auto first = s.startedAt.value_or(std::pair{s.width, s.height});
        engine.setScreenSize(first.first, first.second);
    }

    /// Where the duel lesson of the front page draws a zone, in window pixels, in a window of the
    /// case's final size (as the player sees it); the screen is then set back to the starting size.
    Box lessonZone(const std::string& name) {
        const Shape& s = GetParam();
        engine.setScreenSize(s.width, s.height);
        const Box box = drawnZone(name);
        const auto first = s.startedAt.value_or(std::pair{s.width, s.height});
        engine.setScreenSize(first.first, first.second);
        return box;
    }

    Box drawnZone(const std::string& name) {
        EXPECT_TRUE(engine.loadSceneNow("FrontPage"));
        GameObject* zone = find(name);
        EXPECT_NE(zone, nullptr) << name;
        if (!zone) return {};
        const Vec3 c = zone->transform().position();
        const Vec2 half = *zone->getComponent<SpriteRenderer>()->size() * 0.5f;
        return {RenderSystem::worldToScreen(engine, {c.x - half.x, c.y - half.y, 0}),
                RenderSystem::worldToScreen(engine, {c.x + half.x, c.y + half.y, 0})};
    }

    /// Window pixel just above the soles of an archer, in the middle of its body.
    Vec2 feet(const std::string& body) {
        GameObject* o = find(body);
        EXPECT_NE(o, nullptr) << body;
        if (!o) return {};
        const Vec3 c = o->transform().position();
        const float bottom = c.y - o->getComponent<BoxCollider2D>()->size.y / 2;
        return RenderSystem::worldToScreen(engine, {c.x, bottom + 0.1f, 0});
    }

    /// Starts a two-player duel with `side` to shoot, at the size the case starts at, and runs a while.
    void startDuel(DuelSide side) {
        store.write("isDoublePlayer", 1);
        load();
        frames(30);
        if (side == DuelSide::Murak) {
            ctrl().tovinTurn = false;
            ctrl().murakTurn = true;
        }
        if (const auto& s = GetParam(); s.startedAt) engine.setScreenSize(s.width, s.height);
    }

    /// Presses, holds and releases at a pixel: whether the side posed to aim, then shot.
    testing::AssertionResult aimsAndShoots(DuelSide side, Vec2 px) {
        const std::string prefix = side == DuelSide::Tovin ? "tovin" : "murak";
        down(px.x, px.y);
        const bool posed = !shown(prefix + "idle");
        up(px.x, px.y);
        const bool shot = side == DuelSide::Tovin ? ctrl().tovinshoot : ctrl().murakshoot;
        if (posed && shot) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "at (" << px.x << ", " << px.y << ") in virtual (" << ctrl().mouseX
                                           << ", " << ctrl().mouseY << "): posed " << posed << ", shot " << shot;
    }
};

TEST_P(ScreenShape, PressesAtTheFeetAndInTheLessonsZoneAimBothArchers) {
    for (DuelSide side : {DuelSide::Tovin, DuelSide::Murak}) {
        const bool tovin = side == DuelSide::Tovin;
        SCOPED_TRACE(tovin ? "Tovin" : "Murak");
        const Box zone = lessonZone(tovin ? "TovinZone" : "MurakZone");

        startDuel(side);
        EXPECT_TRUE(aimsAndShoots(side, feet(tovin ? "TovinBody" : "MurakBody")));
        startDuel(side);
        EXPECT_TRUE(aimsAndShoots(side, zone.middle()));
        // The follow-up frame reads the scale of the window as it is now.
        EXPECT_NEAR(ctrl().xScale, VirtualScreen::of(engine).scale, 1e-6);
    }
}

TEST_P(ScreenShape, TheLessonsZoneIsExactlyWhereInputWorks) {
    const Box zone = lessonZone("TovinZone");
    // Two pixels inside each edge of the drawn zone aims; two pixels outside does not.
    const Vec2 mid = zone.middle();
    const struct {
        Vec2 px;
        bool aims;
    } presses[] = {
        {{zone.min.x + 2, mid.y}, true},  {{zone.max.x - 2, mid.y}, true},  {{mid.x, zone.min.y + 2}, true},
        {{mid.x, zone.max.y - 2}, true},  {{zone.min.x - 2, mid.y}, false}, {{zone.max.x + 2, mid.y}, false},
        {{mid.x, zone.min.y - 2}, false}, {{mid.x, zone.max.y + 2}, false},
    };
    for (const auto& p : presses) {
        startDuel(DuelSide::Tovin);
        down(p.px.x, p.px.y);
        EXPECT_EQ(!shown("tovinidle"), p.aims) << "press at (" << p.px.x << ", " << p.px.y << ")";
        up(p.px.x, p.px.y);
    }
}

// The landscape is painted to the top and bottom of every screen, 4:3 included: the rows at its
// edges are stretched only beyond what any of these shapes shows.
TEST_P(ScreenShape, TheLandscapeIsPaintedToTheTopAndBottomEdges) {
    const Shape& s = GetParam();
    load();
    engine.setScreenSize(s.width, s.height);
    frame();
    const GameObject* bg = find("background0");
    ASSERT_TRUE(bg && bg->activeInHierarchy());
    const auto size = bg->getComponent<SpriteRenderer>()->size();
    ASSERT_TRUE(size.has_value());
    const float y = bg->transform().position().y;
    const Vec3 bottom = RenderSystem::screenToWorld(engine, {0, 0});
    const Vec3 top = RenderSystem::screenToWorld(engine, {float(s.width), float(s.height)});
    EXPECT_LE(y - size->y / 2, bottom.y + 1e-3f);
    EXPECT_GE(y + size->y / 2, top.y - 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenShape,
                         ::testing::Values(Shape{"designed_1067x600", 1067, 600, std::nullopt},
                                           Shape{"tablet_800x600", 800, 600, std::nullopt},
                                           Shape{"phone_2400x1080", 2400, 1080, std::nullopt},
                                           Shape{"wide_2560x1080", 2560, 1080, std::nullopt},
                                           Shape{"wider_3200x1080", 3200, 1080, std::nullopt},
                                           Shape{"resized_to_2134x1200", 2134, 1200, std::pair{1067, 600}},
                                           Shape{"resized_to_2400x1080", 2400, 1080, std::pair{1067, 600}},
                                           Shape{"resized_to_800x600", 800, 600, std::pair{2400, 1080}}),
                         [](const ::testing::TestParamInfo<Shape>& p) { return std::string(p.param.name); });

}  // namespace
