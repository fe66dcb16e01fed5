// The local-network scene's art, in its panels and over the duel it plays, is never stretched
// beyond its texture in the art size the window selects.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/lan/HostnetFixture.h"
#include "tests/platform/render/DrawnArt.h"

using namespace tvm;

namespace {

class HostnetArt : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override { Log::setConsole(false); }
    void TearDown() override { Log::setConsole(true); }
};

TEST_P(HostnetArt, NoImageIsDrawnLargerThanItsTexture) {
    const auto [w, h] = GetParam();
    Phone phone(freePort(SOCK_STREAM), freePort(SOCK_DGRAM), 3);
    DrawnArt art(phone.engine, w, h, {&phone.ui});
    ASSERT_TRUE(art.ready());
    for (int i = 0; i < 30; ++i) phone.frame();
    phone.press("button_quit");
    for (int i = 0; i < 10; ++i) phone.frame();
    // The duel's own panels, each shown over the duel as the connected game shows it.
    phone.find("HostnetCanvas")->setActive(false);
    phone.find("DuelCanvas")->setActive(true);
    for (const char* panel : {"ResumePanel", "PausedPanel", "OtherPausePanelQuitMenu", "quitButtonMenu", "GameoverMenu",
                              "GameOverQuitMenu"}) {
        SCOPED_TRACE(panel);
        GameObject* p = phone.find(panel);
        ASSERT_NE(p, nullptr);
        p->setActive(true);
        for (int i = 0; i < 10; ++i) phone.frame();
        p->setActive(false);
    }
    EXPECT_GT(art.imagesDrawn(), 10u);
    EXPECT_EQ(art.blurred(), std::vector<std::string>{}) << "in " << art.folder();
    art.writeMeasurement();
}

INSTANTIATE_TEST_SUITE_P(Windows, HostnetArt, ::testing::ValuesIn(DrawnArt::kWindows), [](const auto& p) {
    return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
});

}  // namespace
