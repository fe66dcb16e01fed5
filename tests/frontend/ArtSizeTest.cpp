// The front page's art, drawn in every menu, lesson and store and under an advertisement's card,
// is never stretched beyond its texture in the art size the window selects.

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/HouseAdProvider.h"
#include "social/HouseAdCards.h"
#include "tests/duel/SceneLookups.h"
#include "tests/frontend/FrontPageFixture.h"
#include "tests/platform/render/DrawnArt.h"

using namespace tvm;

namespace {

class FrontPageArt : public FrontPageFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(FrontPageArt, NoImageIsDrawnLargerThanItsTexture) {
    const auto [w, h] = GetParam();
    HouseAdTimings quick;
    quick.loadDelaySec = 0.1;
    HouseAdProvider house(
        quick, HouseAdCards::all(), [this](const std::string& s) { return engine.scenes().contains(s); },
        HouseAdCards::look());
    engine.addSystem(&house);
    engine.provide<AdProvider>(&house);
    store.write("myCoin", 1250);
    {
        DrawnArt art(engine, w, h, {ui.get(), &house}, 4);
        ASSERT_TRUE(art.ready());
        const std::vector<std::vector<const char*>> menus = {
            {},
            {"buttonSoundOff"},
            {"buttonTovinVsMurakMenu"},
            {"buttonTovinVsMurakMenu", "buttonTVM_HTP"},
            {"buttonTovinVsMurakMenu", "TvM_doublePlayer"},
            {"buttonArcheryMenu"},
            {"buttonArcheryMenu", "Button_archery_HTP"},
            {"buttonArcheryMenu", "Weapon_store_button"},
            {"buttonArcheryMenu", "Devil_store_button"},
            {"buttonArcheryMenu", "Theme_store_button"},
            {"quitButton"},
        };
        for (const auto& ops : menus) {
            art.note();
            open();
            for (const char* op : ops) press(op);
            frames(120);  // the lessons' and the front page's animations run their course
        }
        // A rewarded advertisement's card over the home page.
        art.note();
        open();
        frames(30);
        ASSERT_TRUE(shown("Button_WatchAd"));
        ASSERT_TRUE(invokeIn(engine.scene(), "ShowRewardBasedAd"));
        frames(30);
        EXPECT_TRUE(house.showing());
        EXPECT_GT(art.imagesDrawn(), 20u);
        EXPECT_EQ(art.blurred(), std::vector<std::string>{}) << "in " << art.folder();
        art.writeMeasurement();
        engine.unloadScene();
    }
    engine.provide<AdProvider>(nullptr);
    engine.removeSystem(&house);
}

INSTANTIATE_TEST_SUITE_P(Windows, FrontPageArt, ::testing::ValuesIn(DrawnArt::kWindows), [](const auto& p) {
    return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
});

}  // namespace
