// The local-network screen at every window shape we ship: its texts fit their rectangles and stay
// inside the frames they sit on, and its buttons inside their panels.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/render/SdlRenderBackend.h"
#include "tests/lan/HostnetFixture.h"
#include "tests/platform/ui/InterfaceFit.h"

using namespace tvm;

namespace {

class HostnetFit : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override { Log::setConsole(false); }
    void TearDown() override { Log::setConsole(true); }
};

TEST_P(HostnetFit, EveryPanelFitsItsFrames) {
    const auto [w, h] = GetParam();
    auto fonts = SdlRenderBackend::offscreen(w, h, SdlRenderBackend::defaultAssetDir());
    ASSERT_NE(fonts, nullptr);
    Phone phone(freePort(SOCK_STREAM), freePort(SOCK_DGRAM), 3);
    phone.engine.setScreenSize(w, h);
    phone.frame();
    phone.frame();
    ASSERT_TRUE(phone.shown("MessageBox")) << "the instructions are up";
    EXPECT_EQ(InterfaceFit::problems(phone.ui, *fonts), std::vector<std::string>{}) << "the name and the instructions";
    phone.press("button_quit");
    phone.frame();
    ASSERT_TRUE(phone.shown("Panel_HostnetQuit"));
    EXPECT_EQ(InterfaceFit::problems(phone.ui, *fonts), std::vector<std::string>{}) << "the quit question";
}

INSTANTIATE_TEST_SUITE_P(Windows, HostnetFit,
                         ::testing::Values(std::pair{1067, 600}, std::pair{2400, 1080}, std::pair{800, 600},
                                           std::pair{3200, 1080}),
                         [](const auto& p) {
                             return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

}  // namespace
