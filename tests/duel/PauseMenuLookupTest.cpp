// The pause menus find their panels and buttons by the names their scenes' builders give them. A
// name that the builder and the menu no longer agree on would leave a button that does nothing;
// so a required object that is missing is named in the log, and the real scenes name none.

#include <gtest/gtest.h>

#include "tests/duel/DuelFixture.h"

#include "platform/core/Log.h"

namespace tvm {
namespace {

TEST(PauseMenuLookups, AMenuMissingItsObjectsNamesEachInTheLog) {
    Log::setConsole(false);
    Engine engine;
    MemorySettingsStore store;
    engine.setSettings(&store);
    engine.scenes().add("Bare", [](Scene& s) { s.createObject("Menu").addComponent<QuitAndPause>(); });
    LogCapture log;
    ASSERT_TRUE(engine.loadSceneNow("Bare"));
    engine.runFrame(1.0 / 60);
    for (const char* name : {"Button_pause", "Button_quit", "quitButtonMenu", "pauseButtonMenu", "GameoverMenu",
                             "GameoverQuitMenu", "ClickSound"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(log.contains(std::string("QuitAndPause on \"Menu\" in scene \"Bare\" found no \"") + name + "\""));
    }
    EXPECT_FALSE(log.contains("found no \"WinnerTovin\"")) << "the winner's portrait is the scene's to leave out";
    Log::setConsole(true);
}

class DuelLookups : public DuelFixture {};

TEST_F(DuelLookups, TheDuelSceneHasEveryObjectItsComponentsRequire) {
    LogCapture log;
    load();
    frames(2);
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("found no"), std::string::npos) << line;
    engine.unloadScene();
}

}  // namespace
}  // namespace tvm
