// A backdrop covers the whole view at every shape: mirrored copies beside the picture, its edge
// rows stretched above and below, and never an unbounded number of copies.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Backdrop.h"
#include "platform/render/NullRenderBackend.h"

using namespace tvm;

namespace {

struct ViewCase {
    const char* name;
    Vec2 view;
    PixelRect picture;
};

bool covered(const std::vector<NullRenderBackend::Call>& calls, Vec2 p) {
    for (const auto& c : calls)
        if (std::abs(p.x - c.rect.center.x) <= c.rect.size.x / 2 &&
            std::abs(p.y - c.rect.center.y) <= c.rect.size.y / 2)
            return true;
    return false;
}

class BackdropCover : public ::testing::TestWithParam<ViewCase> {};

TEST_P(BackdropCover, EveryPixelOfTheViewIsDrawnAndNeighboursAreMirrored) {
    const ViewCase& c = GetParam();
    NullRenderBackend out;
    out.begin(int(c.view.x), int(c.view.y), {});
    Backdrop::draw(out, "bg", c.picture, Color{}, c.view);
    for (float x = 0.5f; x < c.view.x; x += c.view.x / 97)
        for (float y = 0.5f; y < c.view.y; y += c.view.y / 53)
            ASSERT_TRUE(covered(out.calls(), {x, y})) << c.name << ": (" << x << ", " << y << ") is not drawn";
    // The picture itself is drawn where it was asked, unmirrored; copies beside it alternate.
    for (const auto& call : out.calls()) {
        if (call.rect.size.y != c.picture.size.y) continue;  // the stretched rows above and below
        const float k = (call.rect.center.x - c.picture.center.x) / c.picture.size.x;
        ASSERT_NEAR(k, std::round(k), 1e-3) << c.name;
        EXPECT_EQ(call.flipX, int(std::round(k)) % 2 != 0) << c.name << " copy " << k;
        EXPECT_EQ(call.rect.center.y, c.picture.center.y);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BackdropCover,
    ::testing::Values(
        // The duel's landscape (23 x 10 units at 60 px a unit) in its own window: nothing around it.
        ViewCase{"designed", {1067, 600}, {{533.5f, 300}, {1380, 600}}},
        // 4:3: more sky and ground above and below.
        ViewCase{"tablet", {800, 600}, {{400, 300}, {1035, 450}}},
        // Beyond 21:9: a mirrored copy at each side.
        ViewCase{"wide", {3200, 1080}, {{1600, 540}, {2484, 1080}}},
        // A picture off to one side of its view, smaller than it.
        ViewCase{"offset", {1000, 500}, {{100, 400}, {300, 100}}}),
    [](const ::testing::TestParamInfo<ViewCase>& p) { return std::string(p.param.name); });

TEST(Backdrop, AViewManyPicturesWideDrawsABoundedNumberOfCopies) {
    NullRenderBackend out;
    out.begin(100000, 100, {});
    Backdrop::draw(out, "bg", {{50000, 50}, {10, 100}}, Color{}, {100000, 100});
    EXPECT_LE(out.calls().size(), std::size_t(Backdrop::kMaxCopies));
    EXPECT_GE(out.calls().size(), 1u);

    out.begin(100, 100, {});
    Backdrop::draw(out, "bg", {{50, 50}, {0, 100}}, Color{}, {100, 100});
    EXPECT_TRUE(out.calls().empty()) << "a picture of no width draws nothing";
}

}  // namespace
