// Every menu of the front page, at every window shape we ship: texts fit their rectangles and stay
// inside the frames they sit on, and buttons inside their panels.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/SdlRenderBackend.h"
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
