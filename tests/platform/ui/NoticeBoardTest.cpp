// Notices: how long they stay, how many, and that they are drawn over everything.

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "RecordingBackend.h"
#include "UiFixture.h"
#include "platform/ui/Label.h"

using namespace tvm;

namespace {

TEST(NoticeBoardTest, NoticesExpireAfterTheirTimeAndTheOldestMakeRoom) {
    NoticeBoard board;
    board.post("Saved to /tmp/score.png", 2);
    board.post("Copied");
    // The 2 s notice has 0.5 s left here, so both are listed. The next 0.5 s step takes it to
    // exactly zero, which already counts as expired.
    board.advance(1.5);
    ASSERT_EQ(board.current().size(), 2u);
    board.advance(0.5);
    ASSERT_EQ(board.current().size(), 1u);
    EXPECT_EQ(board.current()[0].text, "Copied");
    board.advance(NoticeBoard::kDefaultSeconds);
    EXPECT_TRUE(board.current().empty());

    // Posts n0 to n5. Finding n2 at the front means n0 and n1 were dropped, so the list runs
    // oldest first and keeps four.
    for (int i = 0; i < 6; ++i) board.post("n" + std::to_string(i));
    ASSERT_EQ(board.current().size(), NoticeBoard::kMaxNotices);
    EXPECT_EQ(board.current().front().text, "n2");

    board.clear();
    // Zero and NaN both fall back to the default time. NaN needs its own case because comparisons
    // such as "at or below zero" are false for it.
    board.post("zero", 0);
    board.post("nan", std::numeric_limits<double>::quiet_NaN());
    for (const auto& n : board.current()) EXPECT_DOUBLE_EQ(n.secondsLeft, NoticeBoard::kDefaultSeconds);

    nlohmann::json j;
    board.describe(j);
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0]["text"], "zero");
}

class NoticeDrawing : public UiFixture {};

TEST_F(NoticeDrawing, TheSystemProvidesCountsDownAndDrawsNoticesOnTop) {
    ASSERT_EQ(engine.service<NoticeBoard>(), &ui.notices());
    GameObject& canvas = makeCanvas("Canvas", 100);
    makeModal(canvas, "Cover");
    makeElement(canvas, "Top", {0, 0}, {300, 50}).addComponent<Label>("Top label");

    engine.service<NoticeBoard>()->post("Saved to /home/tovin/score.png", 0.5);
    RecordingBackend backend;
    ui.drawLayer(engine, backend);
    const int notice = backend.indexOf("Saved to /home/tovin/score.png");
    ASSERT_GE(notice, 0);
    EXPECT_GT(notice, backend.indexOf("Top label"));
    EXPECT_LT(backend.calls[std::size_t(notice)].rect.center.y, 300) << "near the bottom of the screen";

    // 31 frames of 1/60 s make about 0.517 s, just past the notice's 0.5 s; 30 would land on the
    // limit, where rounding could matter.
    for (int i = 0; i < 31; ++i) frame();
    EXPECT_TRUE(ui.notices().current().empty());
    // Drops the first drawing's calls, or the search below could still find the old notice.
    backend.calls.clear();
    ui.drawLayer(engine, backend);
    EXPECT_EQ(backend.indexOf("Saved to /home/tovin/score.png"), -1);
}

}  // namespace
