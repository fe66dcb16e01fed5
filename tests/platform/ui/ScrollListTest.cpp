// The scroll list: stacking, dragging, clipping, and taps on its items.

#include <gtest/gtest.h>

#include "RecordingBackend.h"
#include "UiFixture.h"
#include "platform/ui/ScrollList.h"

using namespace tvm;

namespace {

// A 300 px tall list at the canvas centre holding ten 100 px items, 10 px apart and padded
// 10 px: content 1110 px, so it scrolls by up to 810 px.
class ScrollListTest : public UiFixture {
protected:
    OperationCounter* target = nullptr;
    ScrollList* list = nullptr;
    std::vector<Button*> items;

    void SetUp() override {
        std::vector<std::string> ops;
        for (int i = 0; i < 10; ++i) ops.push_back("pick" + std::to_string(i));
        target = &makeTarget("store", ops);
        GameObject& canvas = makeCanvas();
        GameObject& listObj = makeElement(canvas, "List", {0, 0}, {400, 300});
        list = &listObj.addComponent<ScrollList>();
        for (int i = 0; i < 10; ++i)
            items.push_back(&makeButton(listObj, "Item" + std::to_string(i), {0, 0}, {380, 100}, &target->gameObject(),
                                        ops[std::size_t(i)]));
        frame();
    }
    // The list's top edge on screen (the window is 1067 x 600, so canvas and screen agree).
    static constexpr float kTop = 450;
    void drag(Vec2 from, Vec2 to, int steps = 5) {
        down(from);
        for (int s = 1; s <= steps; ++s) move(from + (to - from) * (float(s) / float(steps)));
        up(to);
    }
};

TEST_F(ScrollListTest, ItemsStackFromTheTopAndContentHeightComesFromThem) {
    EXPECT_FLOAT_EQ(list->contentHeight(), 1110);
    EXPECT_FLOAT_EQ(list->maxScroll(), 810);
    EXPECT_NEAR(centerOf(items[0]->gameObject()).y, kTop - 10 - 50, 0.01f);
    EXPECT_NEAR(centerOf(items[1]->gameObject()).y, kTop - 10 - 100 - 10 - 50, 0.01f);

    items[1]->gameObject().setActive(false);
    frame();
    EXPECT_FLOAT_EQ(list->contentHeight(), 1000) << "hidden items take no room";
    EXPECT_NEAR(centerOf(items[2]->gameObject()).y, kTop - 10 - 100 - 10 - 50, 0.01f);
}

TEST_F(ScrollListTest, TapOnAnItemClicksItAndADragScrollsWithoutClicking) {
    tap({533.5f, kTop - 60});
    EXPECT_EQ(target->calls["pick0"], 1);

    // Item 2 lies 230..330 px below the content's top; the finger presses it and drags it up
    // 150 px, releasing over the same item.
    drag({533.5f, kTop - 250}, {533.5f, kTop - 100});
    EXPECT_NEAR(list->scroll(), 150, 0.01f);
    EXPECT_EQ(target->total(), 1) << "a drag is not a tap on the item it started on";
    EXPECT_FALSE(items[2]->isPressed());

    tap({533.5f, kTop - 100});
    EXPECT_EQ(target->calls["pick2"], 1);

    // A small wobble stays a tap.
    down({533.5f, kTop - 100});
    move({536.f, kTop - 94});
    up({536.f, kTop - 94});
    EXPECT_EQ(target->calls["pick2"], 2);
    EXPECT_NEAR(list->scroll(), 150, 0.01f);
}

TEST_F(ScrollListTest, ScrollingStopsAtBothEnds) {
    drag({533.5f, 160}, {533.5f, 1000});
    EXPECT_FLOAT_EQ(list->scroll(), 810);
    EXPECT_EQ(target->total(), 0);
    tap({533.5f, 160 + 60});  // the last item sits at the bottom: 10 px padding below it
    EXPECT_EQ(target->calls["pick9"], 1);

    drag({533.5f, 400}, {533.5f, -2000});
    EXPECT_FLOAT_EQ(list->scroll(), 0);
    list->setScroll(1e9f);
    EXPECT_FLOAT_EQ(list->scroll(), 810);
}

TEST_F(ScrollListTest, ItemsOutsideTheListAreNeitherTappableNorDrawnUnclipped) {
    // Item 3 is laid out below the list's bottom edge (150 px): present but clipped away.
    const auto r = ui.screenRectOf(items[3]->gameObject());
    ASSERT_TRUE(r);
    ASSERT_LT(r->center.y + r->size.y / 2, 150.f);
    tap(r->center);
    EXPECT_EQ(target->total(), 0);

    RecordingBackend backend;
    ui.drawLayer(engine, backend);
    int clipOn = -1, clipOff = -1, firstItem = -1, lastItem = -1;
    for (std::size_t i = 0; i < backend.calls.size(); ++i) {
        const auto& c = backend.calls[i];
        if (c.kind == RecordingBackend::Kind::Clip && c.clipped && clipOn < 0) {
            clipOn = int(i);
            EXPECT_NEAR(c.rect.center.y, 300, 0.01f);
            EXPECT_NEAR(c.rect.size.y, 300, 0.01f);
        }
        if (c.kind == RecordingBackend::Kind::Clip && !c.clipped && clipOn >= 0) clipOff = int(i);
        if (c.kind == RecordingBackend::Kind::Rect && std::abs(c.rect.size.x - 380) < 0.1f) {
            if (firstItem < 0) firstItem = int(i);
            lastItem = int(i);
        }
    }
    ASSERT_GE(clipOn, 0) << "the list clips its items";
    EXPECT_LT(clipOn, firstItem);
    EXPECT_GT(clipOff, lastItem) << "the clip is lifted after the last item";
}

}  // namespace
