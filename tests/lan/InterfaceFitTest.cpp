// The local-network screen at every window shape we ship: its texts fit their rectangles and stay
// inside the frames they sit on, and its buttons inside their panels.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "duel/NetDuelVariables.h"
#include "platform/render/SdlRenderBackend.h"
#include "tests/lan/HostnetFixture.h"
#include "tests/platform/ui/InterfaceFit.h"

using namespace tvm;

namespace {

// The parameter is a window's width and height. Console logging is off while a shape runs and on
// again afterwards, so the setting does not leak into other tests of the same program.
class HostnetFit : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override { Log::setConsole(false); }
    void TearDown() override { Log::setConsole(true); }
};

TEST_P(HostnetFit, EveryPanelFitsItsFrames) {
    const auto [w, h] = GetParam();
    // Made at the same size as the engine's screen set below, because the fit check takes this
    // backend together with the phone's interface. A null backend ends the test here, as it is
    // dereferenced from the first check on.
    auto fonts = SdlRenderBackend::offscreen(w, h, SdlRenderBackend::defaultAssetDir());
    ASSERT_NE(fonts, nullptr);
    Phone phone(freePort(SOCK_STREAM), freePort(SOCK_DGRAM), 3);
    phone.engine.setScreenSize(w, h);
    phone.frame();
    phone.frame();
    ASSERT_TRUE(phone.shown("MessageBox")) << "the instructions are up";
    EXPECT_EQ(InterfaceFit::problems(phone.ui, *fonts), std::vector<std::string>{}) << "the name and the instructions";
    // The four messages go through the same message box, one after another. A frame runs after
    // each change and before its check, so that the interface is examined with the new text in
    // place.
    for (const char* message : {myHostnetScript::kWaitingAgainText, myHostnetScript::kLookingAgainText,
                                myHostnetScript::kOtherLeftText, myHostnetScript::kCannotHostText}) {
        phone.hostnet().messageBoxFunction(message, false);
        phone.frame();
        EXPECT_EQ(InterfaceFit::problems(phone.ui, *fonts), std::vector<std::string>{}) << message;
    }
    // From here the quit question is what is examined, so the test stops if the press did not open
    // it.
    phone.press("button_quit");
    phone.frame();
    ASSERT_TRUE(phone.shown("Panel_HostnetQuit"));
    EXPECT_EQ(InterfaceFit::problems(phone.ui, *fonts), std::vector<std::string>{}) << "the quit question";

    // The duel's own panels, each shown over the duel as the connected game shows it, with the
    // longest names a player can type.
    const std::string longest(16, 'W');
    // There is no second phone to connect to, so the canvases are swapped by hand and the labels
    // filled directly.
    phone.find("HostnetCanvas")->setActive(false);
    phone.find("DuelCanvas")->setActive(true);
    for (const char* label : {"tovinName", "murakName", "player1Name", "player2Name"})
        phone.find(label)->getComponent<Label>()->setText(longest);
    // Built from the suffix constant of the duel's code, so a longer wording there is measured
    // here too.
    phone.find("PausePanelText")->getComponent<Label>()->setText(longest + NetDuelVariables::kPausedSuffix);
    phone.find("Text_whoWins")->getComponent<Label>()->setText(longest + " won!");
    for (const char* panel : {"ResumePanel", "PausedPanel", "OtherPausePanelQuitMenu", "quitButtonMenu", "GameoverMenu",
                              "GameOverQuitMenu"}) {
        SCOPED_TRACE(panel);
        GameObject* p = phone.find(panel);
        ASSERT_NE(p, nullptr);
        p->setActive(true);
        phone.frame();
        EXPECT_EQ(InterfaceFit::problems(phone.ui, *fonts), std::vector<std::string>{});
        // Hidden again before the next panel opens, so that the panels are examined one at a time.
        p->setActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, HostnetFit,
                         ::testing::Values(std::pair{1067, 600}, std::pair{2400, 1080}, std::pair{800, 600},
                                           std::pair{3200, 1080}),
                         [](const auto& p) {
                             // Gives names such as 1067x600 in the test's output. GoogleTest
                             // accepts only letters, digits and underscores in them, hence the x
                             // between the numbers.
                             return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

}  // namespace
