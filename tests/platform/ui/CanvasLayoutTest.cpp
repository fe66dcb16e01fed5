// Where the canvas and its elements land on windows of different sizes and shapes.

#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"

using namespace tvm;

namespace {

// The tests on a scene build elements through the fixture, pick a window size and compare the
// pixel rectangles the UI system reports, or the taps it delivers, with numbers worked out by
// hand. The canvas is designed at 1067 x 600 and scaled by the smaller of the two window ratios,
// which leaves a margin on the other axis; anchored and stretched elements are placed from the
// window instead. Pixels count from the bottom left with y going up, so a canvas y of -50 lies
// below the centre. The last test checks the conversion alone, without a scene.
class CanvasLayoutTest : public UiFixture {};

constexpr float kTol = 0.01f;

TEST_F(CanvasLayoutTest, ButtonCentreMapsToTheExpectedPixel) {
    struct Case {
        int w, h;
        float scale;
        Vec2 offset;
        Vec2 center;  // of a button 100 px right of and 50 px below the canvas centre
    };
    // The third row worked through: 2400 / 1067 is 2.25 and 1080 / 600 is 1.8, so the scale is
    // 1.8. The canvas is then 1920.6 px wide, leaving (2400 - 1920.6) / 2 = 239.7 px at each side,
    // and the button's centre lands at 1200 + 100 * 1.8 = 1380 and 540 - 50 * 1.8 = 450.
    const Case cases[] = {
        {1067, 600, 1.f, {0, 0}, {633.5f, 250.f}},
        {2134, 1200, 2.f, {0, 0}, {1267.f, 500.f}},
        {2400, 1080, 1.8f, {239.7f, 0}, {1380.f, 450.f}},  // 20:9: letterboxed left and right
        {1067, 800, 1.f, {0, 100}, {633.5f, 350.f}},       // 4:3: letterboxed top and bottom
    };
    auto& t = makeTarget("t", {"go"});
    GameObject& canvasObj = makeCanvas();
    Button& b = makeButton(canvasObj, "B", {100, -50}, {80, 40}, &t.gameObject(), "go");
    const Canvas& canvas = *canvasObj.getComponent<Canvas>();
    int clicks = 0;
    // The canvas and button are built once and only the window changes, so each row also checks
    // that a resize reaches elements that already exist.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine.setScreenSize(c.w, c.h);
        EXPECT_NEAR(canvas.scale(), c.scale, 1e-4);
        EXPECT_NEAR(canvas.offset().x, c.offset.x, kTol);
        EXPECT_NEAR(canvas.offset().y, c.offset.y, kTol);
        const Vec2 at = centerOf(b.gameObject());
        EXPECT_NEAR(at.x, c.center.x, kTol);
        EXPECT_NEAR(at.y, c.center.y, kTol);
        auto rect = ui.screenRectOf(b.gameObject());
        // An assertion, because the lines below dereference the optional.
        ASSERT_TRUE(rect);
        EXPECT_NEAR(rect->size.x, 80 * c.scale, kTol);
        EXPECT_NEAR(rect->size.y, 40 * c.scale, kTol);

        // The button takes taps exactly over its scaled rectangle.
        tap(at + Vec2{39 * c.scale, 19 * c.scale});
        EXPECT_EQ(t.total(), ++clicks);
        // Half the button is 40 x 20 canvas px, so 41 to the right and 21 down both miss by one
        // canvas px and the count must stay where it was.
        tap(at + Vec2{41 * c.scale, 0});
        tap(at + Vec2{0, -21 * c.scale});
        EXPECT_EQ(t.total(), clicks);
    }
}

TEST_F(CanvasLayoutTest, AnchoredElementsKeepTheirDistanceToTheirEdge) {
    // Each element is designed 50 canvas px from its edges (or centred on the axis it does not
    // anchor); expected: the same distance in screen pixels on any window, scaled.
    struct Anchored {
        UiAnchor anchor;
        Vec2 pos;   // designed, from the canvas centre
        int edgeX;  // -1: distance to the left edge, 1: to the right, 0: centred on the window
        int edgeY;
    };
    // The positions are half the design size less 50: 1067 / 2 - 50 = 483.5 and 600 / 2 - 50 =
    // 250.
    const Anchored elements[] = {
        {UiAnchor::TopLeft, {-483.5f, 250}, -1, 1},   {UiAnchor::TopRight, {483.5f, 250}, 1, 1},
        {UiAnchor::BottomLeft, {-483.5f, -250}, -1, -1}, {UiAnchor::BottomRight, {483.5f, -250}, 1, -1},
        {UiAnchor::Left, {-483.5f, 0}, -1, 0},        {UiAnchor::Right, {483.5f, 0}, 1, 0},
        {UiAnchor::Top, {0, 250}, 0, 1},              {UiAnchor::Bottom, {0, -250}, 0, -1},
    };
    struct Window {
        int w, h;
    };
    const Window windows[] = {{1067, 600}, {2400, 1080}, {1600, 1200}, {3200, 1440}};

    GameObject& canvas = makeCanvas();
    std::vector<GameObject*> objects;
    for (const Anchored& a : elements)
        objects.push_back(&makeElement(canvas, std::string(anchorName(a.anchor)), a.pos, {60, 40}, a.anchor));
    for (const Window& win : windows) {
        engine.setScreenSize(win.w, win.h);
        // The smaller ratio wins: 1600 x 1200 gives min(1.4995, 2), so the width decides there,
        // while on 2400 x 1080 and 3200 x 1440 the height does, with 1.8 and 2.4.
        const float scale = std::min(win.w / 1067.f, win.h / 600.f);
        for (std::size_t i = 0; i < std::size(elements); ++i) {
            const Anchored& a = elements[i];
            SCOPED_TRACE(std::to_string(win.w) + "x" + std::to_string(win.h) + " " + std::string(anchorName(a.anchor)));
            const Vec2 c = centerOf(*objects[i]);
            // On 2400 x 1080 the right-hand elements are expected at 2400 - 50 * 1.8 = 2310, well
            // outside the 1920.6 px wide canvas area.
            const float expectX = a.edgeX < 0 ? 50 * scale : a.edgeX > 0 ? win.w - 50 * scale : win.w / 2.f;
            const float expectY = a.edgeY < 0 ? 50 * scale : a.edgeY > 0 ? win.h - 50 * scale : win.h / 2.f;
            EXPECT_NEAR(c.x, expectX, 0.05f);
            EXPECT_NEAR(c.y, expectY, 0.05f);
        }
    }
}

TEST_F(CanvasLayoutTest, CornerButtonsOnA20By9ScreenAreTappableInTheCorner) {
    engine.setScreenSize(2400, 1080);
    auto& t = makeTarget("t", {"back", "settings"});
    GameObject& canvas = makeCanvas();
    // At scale 1.8 the centre is 90 px from both edges and half the button is 72 px, so it covers
    // x 18 to 162 and y 918 to 1062, which holds the tap at 60, 1020.
    makeButton(canvas, "Back", {-483.5f, 250}, {80, 80}, &t.gameObject(), "back", UiAnchor::TopLeft);
    makeButton(canvas, "Settings", {483.5f, 250}, {80, 80}, &t.gameObject(), "settings", UiAnchor::TopRight);
    tap({60, 1020});  // 60 px from the left and top edges: inside the letterbox of an unanchored layout
    tap({2340, 1020});
    EXPECT_EQ(t.calls["back"], 1);
    EXPECT_EQ(t.calls["settings"], 1);
}

TEST_F(CanvasLayoutTest, StretchedBackgroundCoversTheWholeWindowAndItsChildrenAnchorToIt) {
    engine.setScreenSize(2400, 1080);
    GameObject& canvas = makeCanvas();
    GameObject& bg = makeElement(canvas, "Background", {300, 300}, {1067, 600});
    // Stretching overrides the odd position and the design size given above: the rectangle becomes
    // the whole window, centred at 1200, 540.
    bg.getComponent<UiRect>()->stretchToWindow = true;
    GameObject& corner = makeElement(bg, "Corner", {483.5f, -250}, {40, 40}, UiAnchor::BottomRight);
    GameObject& middle = makeElement(bg, "Middle", {0, 0}, {40, 40});

    auto r = ui.screenRectOf(bg);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->center.x, 1200, kTol);
    EXPECT_NEAR(r->center.y, 540, kTol);
    EXPECT_NEAR(r->size.x, 2400, 0.05f);
    EXPECT_NEAR(r->size.y, 1080, 0.05f);
    // The child is placed from the stretched edges, yet its 50 px distance still grows by the
    // canvas scale of 1.8 and not by the amount the background was stretched.
    EXPECT_NEAR(centerOf(corner).x, 2400 - 50 * 1.8f, 0.05f);
    EXPECT_NEAR(centerOf(corner).y, 50 * 1.8f, 0.05f);
    EXPECT_NEAR(centerOf(middle).x, 1200, kTol);
}

TEST_F(CanvasLayoutTest, NestedElementsArePlacedFromTheirParentsCentreWithItsScale) {
    GameObject& canvas = makeCanvas();
    GameObject& panel = makeElement(canvas, "Panel", {-200, 100}, {400, 300});
    // The panel's scale of 2 doubles both the child's offset, 50, -25 to 100, -50, and its size,
    // 20 x 10 to 40 x 20. The panel's own position is not scaled.
    panel.transform().setLocalScale({2, 2, 1});
    GameObject& child = makeElement(panel, "Child", {50, -25}, {20, 10});
    const Vec2 c = centerOf(child);
    EXPECT_NEAR(c.x, 533.5f - 200 + 100, kTol);
    EXPECT_NEAR(c.y, 300 + 100 - 50, kTol);
    auto r = ui.screenRectOf(child);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->size.x, 40, kTol);
    EXPECT_NEAR(r->size.y, 20, kTol);
}

TEST(CanvasLayoutMath, ScreenAndCanvasPointsConvertBothWays) {
    const CanvasLayout l = CanvasLayout::forWindow(2400, 1080);
    const Vec2 p = l.toCanvas(l.toScreen({12.5f, 590}));
    EXPECT_NEAR(p.x, 12.5f, 1e-3);
    EXPECT_NEAR(p.y, 590, 1e-3);
    // The visible area is the window in canvas units, about 1333 wide here, so it is wider than
    // the 1067 of the design.
    EXPECT_NEAR(l.visibleSize().x, 2400 / 1.8f, 1e-2);

    const CanvasLayout degenerate = CanvasLayout::forWindow(0, -5);
    EXPECT_GT(degenerate.scale, 0) << "a minimised window must not divide by zero";
}

}  // namespace
