// The front page: first start, the counter, menus, the back key, toggles, clicks and launches.

#include <cstdint>
#include <limits>
#include <set>

#include "tests/frontend/FrontPageFixture.h"

#include "archery/WeaponCatalogue.h"
#include "platform/ui/Label.h"
#include "platform/ui/NoticeBoard.h"

using namespace tvm;

namespace {

// The ten panels, of which the tests expect exactly one to show at a time. The checks walk this
// whole list and compare each name with the expected one, so a panel left open beneath another
// fails as well. A panel missing from the list goes unchecked.
const char* const kPanels[] = {"Panel_Home",        "Panel_TVM_menu",      "Panel_Archery_menu", "Panel_Archery_weapon",
                               "Panel_QuitMenu",    "Panel_Archery_devil", "Panel_Archery_theme", "Panel_TVM_multiplay",
                               "Panel_TVM_HTP",     "Panel_Archery_HTP"};

}  // namespace

// The fixture's store is empty here, so every value below was written by the start itself during
// open().
TEST_F(FrontPageFixture, AFreshInstallAfterItsFirstStart) {
    open();
    EXPECT_EQ(store.read("isAlreadyOpen"), 2);
    EXPECT_EQ(store.read("myCoin"), 0);
    for (const char* flag : {"isSoundOn", "isForBeginner", "isWindOn", "isDoublePlayer"}) EXPECT_EQ(store.read(flag), 1);
    // Weapon numbers start at 1, not 0. The first three begin at level 1 and the rest at level 0,
    // a zero that is checked like any other value.
    for (int w = 1; w <= WeaponCatalogue::kCount; ++w)
        EXPECT_EQ(store.read(WeaponCatalogue::levelKey(w)), w <= 3 ? 1 : 0);
    EXPECT_EQ(store.read("Free_devil"), 19);
    for (int t = 0; t <= 6; ++t) EXPECT_EQ(store.read("Theme" + std::to_string(t)), t == 0 ? 1 : 0);
    // The total catches a stray key that the single reads above would not notice.
    EXPECT_EQ(store.all().size(), 28u);
    EXPECT_TRUE(engine.keepScreenAwake());
    EXPECT_EQ(page().whereIam, "HomePage");
    for (const char* p : kPanels) EXPECT_EQ(shown(p), std::string(p) == "Panel_Home") << p;
    EXPECT_FALSE(shown("TovinMurakForTVMHTP"));
    EXPECT_FALSE(shown("TovinBodyForArchHTP"));
}

// A later start clears the store but carries some values over. The key "Foreign" stands for
// anything the game does not know and must vanish, while the coins and the start counter survive.
TEST_F(FrontPageFixture, EveryLaterStartResetsAndCounts) {
    open();
    store.write("Foreign", 5);
    store.write("myCoin", 1234);
    // A left-over manager object of the local-network layer, kept across scenes.
    engine.scene().createObject(homePage::kNetworkManagerName).setPersistent(true);
    engine.loadScene("FrontPage");
    frames(2);
    EXPECT_EQ(store.read("isAlreadyOpen"), 3);
    EXPECT_FALSE(store.exists("Foreign"));
    EXPECT_EQ(store.read("myCoin"), 1234);
    // The object is persistent, so a scene load alone would leave it in place. Finding none shows
    // that the front page removed it.
    EXPECT_EQ(engine.scene().find(homePage::kNetworkManagerName), nullptr);
    // The two starts above left the counter at 3, so three more give 4, 5 and 6, one for each
    // load.
    for (int expected = 4; expected <= 6; ++expected) {
        engine.loadScene("FrontPage");
        frames(2);  // loaded at the end of the first frame, started in the second
        EXPECT_EQ(store.read("isAlreadyOpen"), expected);
    }
}

TEST_F(FrontPageFixture, TheStartCounterStopsAtItsLimitInsteadOfTurningNegative) {
    // A negative counter would also keep the rate prompt, which needs more than five starts, away for good.
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // One below the limit, so the first start reaches it exactly and the second would overflow,
    // which is undefined for a signed integer in C++.
    store.write("isAlreadyOpen", kMax - 1);
    open();
    EXPECT_EQ(store.read("isAlreadyOpen"), kMax);
    engine.loadScene("FrontPage");
    frames(2);
    EXPECT_EQ(store.read("isAlreadyOpen"), kMax);
}

TEST_F(FrontPageFixture, MenusAndTheBackKeyWalkTheStateTable) {
    open();
    struct Step {
        const char* operation;  // null: the back key
        const char* whereIam;
        const char* shownPanel;
    };
    // Each row starts in the state the row before it left, so the order matters: a row added or
    // removed in the middle changes what the following ones test. The rows with a null operation
    // show where the back key leads from each state.
    const Step walk[] = {
        {"buttonTovinVsMurakMenu", "TvMMenu", "Panel_TVM_menu"},
        {"TvM_doublePlayer", "TvMMultiplay", "Panel_TVM_multiplay"},
        {nullptr, "TvMMenu", "Panel_TVM_menu"},
        {"buttonTVM_HTP", "TvMHTP", "Panel_TVM_HTP"},
        {nullptr, "TvMMenu", "Panel_TVM_menu"},
        {nullptr, "HomePage", "Panel_Home"},
        {"buttonArcheryMenu", "ArcheryMenu", "Panel_Archery_menu"},
        {"Button_archery_HTP", "ArcheryHTP", "Panel_Archery_HTP"},
        {nullptr, "ArcheryMenu", "Panel_Archery_menu"},
        {"Weapon_store_button", "ArchWeapon", "Panel_Archery_weapon"},
        {nullptr, "ArchWeapon", "Panel_Archery_weapon"},  // the stores ignore the back key
        {"back_from_weaponStore", "ArcheryMenu", "Panel_Archery_menu"},
        {"Devil_store_button", "ArchDevil", "Panel_Archery_devil"},
        {nullptr, "ArchDevil", "Panel_Archery_devil"},
        {"back_from_devilStore", "ArcheryMenu", "Panel_Archery_menu"},
        {"Theme_store_button", "ArchTheme", "Panel_Archery_theme"},
        {nullptr, "ArchTheme", "Panel_Archery_theme"},
        {"back_from_themeStore", "ArcheryMenu", "Panel_Archery_menu"},
        {nullptr, "HomePage", "Panel_Home"},
        {nullptr, "QuitMenu", "Panel_QuitMenu"},
        {"quitConfirmedNo", "HomePage", "Panel_Home"},
        {"quitButton", "QuitMenu", "Panel_QuitMenu"},
    };
    // Counts rows from 0 for the failure messages: "step 10" is the back key pressed in the weapon
    // store.
    int i = 0;
    for (const Step& s : walk) {
        if (s.operation)
            press(s.operation);
        else
            back();
        EXPECT_EQ(page().whereIam, s.whereIam) << "step " << i;
        for (const char* p : kPanels) EXPECT_EQ(shown(p), std::string(p) == s.shownPanel) << "step " << i << ": " << p;
        // The two lesson figures are not in kPanels, so they are checked apart. Each may show only
        // while its own lesson is open.
        EXPECT_EQ(shown("TovinMurakForTVMHTP"), std::string(s.whereIam) == "TvMHTP") << "step " << i;
        EXPECT_EQ(shown("TovinBodyForArchHTP"), std::string(s.whereIam) == "ArcheryHTP") << "step " << i;
        ++i;
    }
    // The walk ends in the quit question. Reaching it, by the back key or by the button, must not
    // yet ask the engine to quit.
    EXPECT_FALSE(engine.quitRequested());
    back();  // in the quit question the back key exits
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(FrontPageFixture, ArcheryMenuShowsTheCoins) {
    // Both keys are written before open(), so the start finds a counter and a balance instead of
    // an empty store.
    store.write("isAlreadyOpen", 1);
    store.write("myCoin", 4321);
    open();
    press("buttonArcheryMenu");
    EXPECT_EQ(engine.scene().find("ArcheryMenuCoin")->getComponent<Label>()->text(), "4321");
    press("Weapon_store_button");
    // Written straight to the store, which tells the page nothing here; the labels are expected to
    // be right once the weapon store has been left.
    store.write("myCoin", 4000);  // as a purchase would
    press("back_from_weaponStore");
    EXPECT_EQ(engine.scene().find("ArcheryMenuCoin")->getComponent<Label>()->text(), "4000");
    EXPECT_EQ(engine.scene().find("HomeCoin")->getComponent<Label>()->text(), "4000") << "every coin label follows";
}

TEST_F(FrontPageFixture, TogglesFollowTheStoreFromBothStartStates) {
    struct Toggle {
        const char* key;
        const char* onButton;   // shown when the key is 1
        const char* offButton;  // shown otherwise
        const char* pressWhenOn;
        const char* pressWhenOff;
    };
    const Toggle toggles[] = {
        {"isSoundOn", "Button_SoundOn1", "Button_SoundOff1", "buttonSoundOn", "buttonSoundOff"},
        {"isForBeginner", "Button_Beginner", "Button_Expert", "buttonBeginner", "buttonExpert"},
        {"isWindOn", "Button_WindOn", "Button_WindOff", "buttonWindOn", "buttonWindOff"},
    };
    for (const Toggle& t : toggles)
        for (int startValue : {1, 0, 2}) {
            // All nine rounds, three toggles by three values, share one fixture, so what the last
            // round stored has to go first.
            store.clearAll();
            store.write("isAlreadyOpen", 1);
            store.write(t.key, startValue);
            open();
            press("buttonTovinVsMurakMenu");  // the level and wind toggles live on the duel menu
            press("buttonBackFromTvMMenu");
            const bool on = startValue == 1;
            auto check = [&](bool expectOn, const char* when) {
                // One button of each pair is inactive, so this relies on find() returning inactive
                // objects too.
                GameObject* onB = engine.scene().find(t.onButton);
                GameObject* offB = engine.scene().find(t.offButton);
                // The button's own flag is compared, not activeInHierarchy(): the page is back
                // home, where the hidden duel menu would make both of its buttons look inactive.
                EXPECT_EQ(onB->activeSelf(), expectOn) << t.key << " " << when;
                EXPECT_EQ(offB->activeSelf(), !expectOn) << t.key << " " << when;
            };
            check(on, "at start");
            // An operation is named after the state it leaves: "buttonSoundOn" belongs to the
            // button shown while sound is on, and pressing it writes 0.
            press(on ? t.pressWhenOn : t.pressWhenOff);
            EXPECT_EQ(store.read(t.key), on ? 0 : 1) << t.key;
            check(!on, "after the press");
            press(on ? t.pressWhenOff : t.pressWhenOn);
            EXPECT_EQ(store.read(t.key), on ? 1 : 0) << t.key;
            check(on, "after the second press");
        }
    // The sound toggle changes all four pairs at once.
    store.clearAll();
    open();
    press("buttonSoundOn");
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(engine.scene().find(("Button_SoundOn" + std::to_string(i)).c_str())->activeSelf());
        EXPECT_TRUE(engine.scene().find(("Button_SoundOff" + std::to_string(i)).c_str())->activeSelf());
    }
}

// The setting before the press decides whether it clicks. The counts add up over the whole test,
// so an unchanged number means a silent press.
TEST_F(FrontPageFixture, ClickSoundRules) {
    open();
    press("buttonTovinVsMurakMenu");
    EXPECT_EQ(audio->playCount("click"), 1);
    press("buttonSoundOn");  // switching sound off still clicks: the sound was on
    EXPECT_EQ(audio->playCount("click"), 2);
    press("buttonBackFromTvMMenu");  // sound off: silent
    EXPECT_EQ(audio->playCount("click"), 2);
    press("buttonSoundOff");  // switching it on plays none
    EXPECT_EQ(audio->playCount("click"), 2);
    press("buttonTovinVsMurakMenu");
    EXPECT_EQ(audio->playCount("click"), 3);
}

TEST_F(FrontPageFixture, LaunchesWriteTheModeAndMissingScenesStayOnTheFrontPage) {
    open();
    store.write("Foreign", 1);
    // Capturing has to begin before the first launch, or its message would be missed.
    LogCapture log;
    press("TvM_doublePlayerWifi");
    EXPECT_TRUE(store.exists("Foreign")) << "the local-network duel does not reset";
    press("TvM_doublePlayerOnline");
    EXPECT_FALSE(store.exists("Foreign")) << "the online duel resets before its scene is asked for";
    press("TvM_singlePlayer");
    EXPECT_EQ(store.read("isDoublePlayer"), 0);
    press("TvM_doublePlayerOwnMobile");
    EXPECT_EQ(store.read("isDoublePlayer"), 1);
    press("Arch_start");
    frames(1);
    // None of these scenes is registered here: the front page stays, says so, and the log names it.
    EXPECT_EQ(engine.scene().name(), "FrontPage");
    // The quotes are part of the text searched for, so a longer name that merely contains this one
    // does not match. All four launches came without a frame between them, and each must still be
    // logged.
    for (const char* scene : {"\"TvM_Hostnet\"", "\"TvM_Roomnet\"", "\"TovinVsMurak\"", "\"Archery\""})
        EXPECT_TRUE(log.contains(scene)) << scene;
    const auto& notices = engine.service<NoticeBoard>()->current();
    // This stops the test on an empty list, where back() below would be undefined.
    ASSERT_FALSE(notices.empty());
    EXPECT_NE(notices.back().text.find("coming soon"), std::string::npos);

    // The page stays in its state, so the back key still leads out of the menu shown.
    press("buttonArcheryMenu");
    press("Arch_start");
    EXPECT_EQ(page().whereIam, "ArcheryMenu");
    back();
    EXPECT_EQ(page().whereIam, "HomePage");
    EXPECT_TRUE(shown("Panel_Home"));
}

TEST_F(FrontPageFixture, ALaunchLoadsTheSceneAtTheEndOfTheFrame) {
    engine.scenes().add("TovinVsMurak", [](Scene& s) { s.createObject("duel"); });
    open();
    press("TvM_singlePlayer");
    // The press only asks for the scene, so the front page is still the current one until a frame
    // has run.
    EXPECT_EQ(engine.scene().name(), "FrontPage");
    frames(1);
    EXPECT_EQ(engine.scene().name(), "TovinVsMurak");
    // Read after the change of scene, to show that the mode is there for the duel to find.
    EXPECT_EQ(store.read("isDoublePlayer"), 0);
}
