// The three stores in the states a player can bring them to, and in the damaged ones, at every
// window shape we ship: every text fits its rectangle and stays inside the card or board it is
// drawn on, and every button inside the store's board.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/render/SdlRenderBackend.h"
#include "store/weaponButton.h"
#include "tests/platform/ui/InterfaceFit.h"
#include "tests/store/StoreFixture.h"

using namespace tvm;

namespace {

// The shop's framed pictures, read off their art (tools/artgen/store.py): the board's gilt inner
// edge and the cards' rims.
std::vector<InterfaceFit::Frame> storeFrames() {
    std::vector<InterfaceFit::Frame> frames = InterfaceFit::gameFrames();
    frames.push_back({"store_board", {18.f / 1060, 18.f / 596}});
    frames.push_back({"store_slot", {3.f / 78, 3.f / 84}});
    frames.push_back({"store_devil_slot", {5.f / 136, 5.f / 92}});
    frames.push_back({"store_theme_frame", {9.f / 232, 9.f / 150}});
    return frames;
}

struct State {
    const char* what;
    std::vector<std::pair<std::string, std::int32_t>> values;
};


std::vector<std::pair<std::string, std::int32_t>> everythingBought() {
    std::vector<std::pair<std::string, std::int32_t>> v{{"Free_devil", 34}, {"myCoin", 0}};
    for (int w = 1; w <= weaponButton::kWeapons; ++w) v.emplace_back(weaponButton::levelKey(w), 5);
    for (int t = 0; t < 7; ++t) v.emplace_back("Theme" + std::to_string(t), 1);
    return v;
}

const State kStates[] = {
    {"first launch", {}},
    {"halfway", {{"myCoin", 1590}, {"Free_weapon4", 2}, {"Free_devil", 27}, {"Theme3", 1}, {"Current_scene", 3}}},
    {"everything bought", everythingBought()},
    {"the most coins play can earn", {{"myCoin", 1000000000}}},
    {"a damaged balance", {{"myCoin", -2147483647 - 1}, {"Current_scene", 5}}},
};

class StoreFit : public StoreFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(StoreFit, EveryStoreFitsItsFramesInEveryState) {
    const auto [w, h] = GetParam();
    auto fonts = SdlRenderBackend::offscreen(w, h, SdlRenderBackend::defaultAssetDir());
    ASSERT_NE(fonts, nullptr);
    engine.setScreenSize(w, h);
    for (const State& s : kStates)
        for (const char* storeButton : {"Weapon_store_button", "Devil_store_button", "Theme_store_button"}) {
            SCOPED_TRACE(std::string(s.what) + ", " + storeButton);
            open();
            for (const auto& [key, value] : s.values) settings().write(key, value);
            openStore(storeButton);
            frames(1);
            EXPECT_EQ(InterfaceFit::problems(*ui, *fonts, storeFrames()), std::vector<std::string>{});
        }
}

INSTANTIATE_TEST_SUITE_P(Windows, StoreFit,
                         ::testing::Values(std::pair{1067, 600}, std::pair{2400, 1080}, std::pair{800, 600},
                                           std::pair{3200, 1080}),
                         [](const auto& p) {
                             return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

}  // namespace
