// The front page's controller, its lessons and its stores find their panels, buttons and click by
// the names the front page's builder gives them. A name the two no longer agree on would leave a
// panel that never opens or a button that makes no sound; so a required object that is missing is
// named in the log, and the real front page names none.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frontend/homePage.h"
#include "platform/core/Log.h"
#include "platform/settings/MemorySettingsStore.h"
#include "store/devilButton.h"
#include "store/themeButton.h"
#include "store/weaponButton.h"
#include "tests/store/StoreFixture.h"

namespace tvm {
namespace {

TEST(FrontPageLookups, ComponentsMissingTheirObjectsNameEachInTheLog) {
    Log::setConsole(false);
    Engine engine;
    MemorySettingsStore store;
    engine.setSettings(&store);
    engine.scenes().add("Bare", [](Scene& s) {
        s.createObject("Page").addComponent<homePage>();
        s.createObject("Weapons").addComponent<weaponButton>();
        s.createObject("Devils").addComponent<devilButton>();
        s.createObject("Themes").addComponent<themeButton>();
    });
    LogCapture log;
    ASSERT_TRUE(engine.loadSceneNow("Bare"));
    engine.runFrame(1.0 / 60);
    const auto missed = [&](const char* component, const char* object, const std::string& name) {
        return log.contains(std::string(component) + " on \"" + object + "\" in scene \"Bare\" found no \"" + name +
                            "\"");
    };
    for (const char* name : {"Panel_Home", "Panel_TVM_menu", "Panel_Archery_menu", "Panel_Archery_weapon",
                             "Panel_QuitMenu", "Panel_Archery_devil", "Panel_Archery_theme", "Panel_TVM_multiplay",
                             "Panel_TVM_HTP", "Panel_Archery_HTP", "TovinMurakForTVMHTP", "TovinBodyForArchHTP",
                             "TVM_HTP", "Archery_HTP", "Button_Beginner", "Button_Expert", "Button_WindOn",
                             "Button_WindOff", "ClickSound"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(missed("homePage", "Page", name));
    }
    EXPECT_FALSE(log.contains("found no \"interstitialAds\"")) << "the advertisements are the scene's to leave out";
    EXPECT_TRUE(missed("weaponButton", "Weapons", "ClickSound"));
    EXPECT_TRUE(missed("devilButton", "Devils", "ClickSound"));
    EXPECT_TRUE(missed("themeButton", "Themes", "ClickSound"));
    // The stores' buttons, which the panels' builder names by the same rule.
    EXPECT_TRUE(missed("devilButton", "Devils", devilButton::buttonName(0)));
    EXPECT_TRUE(missed("themeButton", "Themes", themeButton::buttonName(0)));
    engine.unloadScene();
    Log::setConsole(true);
}

class FrontPageLookupsInPlay : public StoreFixture {};

TEST_F(FrontPageLookupsInPlay, ThePageItsLessonsAndEachStoreHaveEveryObjectTheirComponentsRequire) {
    const struct {
        const char* what;
        std::function<void(FrontPageLookupsInPlay&)> enter;
    } places[] = {
        {"the home page", [](FrontPageLookupsInPlay&) {}},
        {"the duel's lesson", [](FrontPageLookupsInPlay& f) { f.press("buttonTVM_HTP"); }},
        {"the archery lesson", [](FrontPageLookupsInPlay& f) { f.press("Button_archery_HTP"); }},
        {"the weapon store", [](FrontPageLookupsInPlay& f) { f.openStore("Weapon_store_button"); }},
        {"the devil store", [](FrontPageLookupsInPlay& f) { f.openStore("Devil_store_button"); }},
        {"the theme store", [](FrontPageLookupsInPlay& f) { f.openStore("Theme_store_button"); }},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.what);
        LogCapture log;
        open();
        place.enter(*this);
        frames(2);
        for (const std::string& line : log.lines()) EXPECT_EQ(line.find("found no"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace tvm
