// Every menu of the front page, at every window shape we ship: texts fit their rectangles and stay
// inside the frames they sit on, and buttons inside their panels.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/SdlRenderBackend.h"
#include "platform/ui/NoticeBoard.h"
#include "tests/frontend/FrontPageFixture.h"
#include "tests/platform/ui/InterfaceFit.h"

using namespace tvm;

namespace {

struct Menu {
    const char* name;
    std::vector<const char*> operations;  // pressed in order from the home page
};

const Menu kMenus[] = {
    {"home", {}},
    {"home, sound off", {"buttonSoundOff"}},
    {"duel menu", {"buttonTovinVsMurakMenu"}},
    {"duel menu, other toggles", {"buttonTovinVsMurakMenu", "buttonExpert", "buttonWindOff", "buttonSoundOff"}},
    {"duel menu, first toggles", {"buttonTovinVsMurakMenu", "buttonBeginner", "buttonWindOn", "buttonSoundOn"}},
    {"duel lesson", {"buttonTovinVsMurakMenu", "buttonTVM_HTP"}},
    {"two players", {"buttonTovinVsMurakMenu", "TvM_doublePlayer"}},
    {"archery menu", {"buttonArcheryMenu"}},
    {"archery lesson", {"buttonArcheryMenu", "Button_archery_HTP"}},
    {"weapon store", {"buttonArcheryMenu", "Weapon_store_button"}},
    {"devil store", {"buttonArcheryMenu", "Devil_store_button"}},
    {"theme store", {"buttonArcheryMenu", "Theme_store_button"}},
    {"quit question", {"quitButton"}},
};

class FrontPageFit : public FrontPageFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(FrontPageFit, EveryMenuFitsItsFrames) {
    const auto [w, h] = GetParam();
    auto fonts = SdlRenderBackend::offscreen(w, h, SdlRenderBackend::defaultAssetDir());
    ASSERT_NE(fonts, nullptr);
    engine.setScreenSize(w, h);
    for (const Menu& m : kMenus) {
        SCOPED_TRACE(m.name);
        store.write("myCoin", 999999);  // the widest coin count a player is likely to see
        open();
        for (const char* op : m.operations) press(op);
        frames(1);
        EXPECT_EQ(InterfaceFit::problems(*ui, *fonts), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, FrontPageFit,
                         ::testing::Values(std::pair{1067, 600}, std::pair{2400, 1080}, std::pair{800, 600},
                                           std::pair{3200, 1080}),
                         [](const auto& p) {
                             return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

}  // namespace

namespace {

// Notices lie where they cover no button: the share notice (its path in small print) on the home
// page, whose bottom corner holds the share, follow and rate buttons, and "coming soon" over the
// two-player menu's toggle.
TEST_P(FrontPageFit, NoticesCoverNoButton) {
    const auto [w, h] = GetParam();
    auto fonts = SdlRenderBackend::offscreen(w, h, SdlRenderBackend::defaultAssetDir());
    ASSERT_NE(fonts, nullptr);
    engine.setScreenSize(w, h);
    const struct {
        const char* name;
        std::vector<const char*> operations;
        const char* notice;  // posted as a device would; empty: the menu posts its own
    } cases[] = {
        {"share on the home page",
         {},
         "Picture saved in the game's shared pictures folder. The message is on the clipboard.\n"
         "/home/player/.local/share/TovinVsMurak/TovinVsMurak/shared/share-20261223-171500.png"},
        {"online is coming soon", {"buttonTovinVsMurakMenu", "TvM_doublePlayer", "TvM_doublePlayerOnline"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        for (const char* op : c.operations) press(op);
        auto* board = engine.service<NoticeBoard>();
        ASSERT_NE(board, nullptr);
        if (*c.notice) board->post(c.notice);
        ASSERT_FALSE(board->current().empty());
        frames(1);
        const auto boxes = ui->noticePlacement(*fonts);
        ASSERT_EQ(boxes.size(), board->current().size());
        for (const UiNode& n : ui->layout().nodes()) {
            if (!n.button) continue;
            for (const PixelRect& b : boxes) {
                const bool apart = std::abs(b.center.x - n.rect.center.x) * 2 >= b.size.x + n.rect.size.x ||
                                   std::abs(b.center.y - n.rect.center.y) * 2 >= b.size.y + n.rect.size.y;
                EXPECT_TRUE(apart) << "a notice covers " << n.object->path();
            }
        }
        if (*c.notice) {
            EXPECT_EQ(board->current().back().text.find('/'), std::string::npos) << "the message is in words";
            EXPECT_NE(board->current().back().detail.find("share-"), std::string::npos) << "the path is small print";
        }
        board->clear();
    }
}

}  // namespace
