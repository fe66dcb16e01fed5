// The three stores through the built program: a player with 1020 coins buys weapon 1's second
// level, the first devil for sale and the desert fort theme by tapping the front page, then
// starts the duel, and then the archery game, and both show the theme bought.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/settings/SqliteSettingsStore.h"
#include "tests/e2e/GameRun.h"

using namespace tvm;

namespace {

// Tap script for the first run. Each purchase is followed one frame later by a dump, so the test
// can check the coins store by store, and each tap that buys comes two frames after its store is
// opened. The order matters because the coins carry over: weapon, devil, theme, then out through
// both menus into the duel, which has four frames to load and show its background before the last
// dump.
const char* const kScript = R"script(
at 2 press buttonArcheryMenu
at 3 press Weapon_store_button
at 5 click But_wep1_2
at 6 dump {dir}/weapon.json
at 7 press back_from_weaponStore
at 8 press Devil_store_button
at 10 click "DevilButton (20)"
at 11 dump {dir}/devil.json
at 12 press back_from_devilStore
at 13 press Theme_store_button
at 15 click "ButtonTheme (3)"
at 16 dump {dir}/theme.json
at 16 screenshot {dir}/theme.png
at 17 press back_from_themeStore
at 18 dump {dir}/menu.json
at 19 press buttonBackFromArcheryMenu
at 20 press buttonTovinVsMurakMenu
at 21 press TvM_singlePlayer
at 25 dump {dir}/duel.json
at 25 screenshot {dir}/duel.png
)script";

// Second run, on the settings the first run left behind. It buys nothing, so the theme seen in
// archery can only come from the stored choice.
const char* const kArcheryScript = R"script(
at 2 press buttonArcheryMenu
at 3 press Arch_start
at 6 dump {dir}/archery.json
at 6 screenshot {dir}/archery.png
)script";

// Fills in the output folder for each {dir} mark; 5 is the length of the mark. The search restarts
// at the beginning after each replacement, so dir must not contain the mark itself or the loop
// would not end.
std::string withDir(std::string text, const std::string& dir) {
    for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}")) text.replace(at, 5, dir);
    return text;
}

// An object missing from the snapshot counts as not visible, so an expected false also passes when
// the path matches nothing. An object that is found must carry a "visible" field, because indexing
// constant json needs the key to be there.
bool visible(const nlohmann::json& snap, const std::string& path) {
    const nlohmann::json o = GameRun::object(snap, path);
    return !o.is_null() && o["visible"] == true;
}

TEST(StoreEndToEnd, BuyAWeaponLevelADevilAndAThemeThenPlayOnTheTheme) {
    GameRun g;
    {
        // The inner block ends the life of this store handle before the program opens the same
        // data folder.
        auto store = SqliteSettingsStore::open(g.file("data"));
        store->transaction([&] {
            store->write("isAlreadyOpen", 3);  // not a first launch, so the coins are kept
            // Exactly the sum of the three prices: 1020 - 500 for the weapon level leaves 520, -
            // 20 for the devil leaves 500, - 500 for the theme leaves 0.
            store->write("myCoin", 1020);
            store->write("isSoundOn", 1);
        });
    }
    // No advertisement covers the stores in this run.
    std::ofstream(g.file("data/game-settings.json")) << R"({"ads.provider": "none"})";

    // 25 frames reach the last events of the script; a later event needs a larger count here as
    // well.
    const int code = g.headless(withDir(kScript, g.dir()), "--frames 25 --seed 3");
    ASSERT_EQ(code, 0) << g.output();

    const nlohmann::json weapon = g.snapshot("weapon.json");
    ASSERT_FALSE(weapon.is_null());
    EXPECT_EQ(weapon["settings"]["Free_weapon1"], 2);
    EXPECT_EQ(weapon["settings"]["myCoin"], 520);
    const std::string level2 = "Canvas/Panel_Archery_weapon/WeaponRow1/But_wep1_2";
    // Level 2 must be active and unlocked, and level 3 must now be the one offered, so the
    // purchase moves the row on by one step.
    EXPECT_TRUE(visible(weapon, level2 + "/ActiveSign"));
    EXPECT_FALSE(visible(weapon, level2 + "/LockSign"));
    EXPECT_TRUE(visible(weapon, "Canvas/Panel_Archery_weapon/WeaponRow1/But_wep1_3/UnlockSign"));
    EXPECT_EQ(GameRun::object(weapon, "Canvas/Panel_Archery_weapon/WeaponStore_Coin")["text"], "520");

    const nlohmann::json devil = g.snapshot("devil.json");
    ASSERT_FALSE(devil.is_null());
    // The stored number is that of the devil bought, and the key sign has moved on to button 21.
    EXPECT_EQ(devil["settings"]["Free_devil"], 20);
    EXPECT_EQ(devil["settings"]["myCoin"], 500);
    EXPECT_TRUE(visible(devil, "Canvas/Panel_Archery_devil/DevilButton (21)/DevilKeySign"));
    EXPECT_EQ(GameRun::object(devil, "Canvas/Panel_Archery_devil/DevilStore_Coin")["text"], "500");

    const nlohmann::json theme = g.snapshot("theme.json");
    ASSERT_FALSE(theme.is_null());
    // Buying a theme also selects it: Theme3 records the ownership, Current_scene the choice that
    // the duel and archery read later.
    EXPECT_EQ(theme["settings"]["Theme3"], 1);
    EXPECT_EQ(theme["settings"]["Current_scene"], 3);
    EXPECT_EQ(theme["settings"]["myCoin"], 0);
    EXPECT_TRUE(visible(theme, "Canvas/Panel_Archery_theme/ButtonTheme (3)/ThemeActiveSign"));
    EXPECT_EQ(GameRun::object(theme, "Canvas/Panel_Archery_theme/ThemeStore_Coin")["text"], "0");
    EXPECT_EQ(g.pngSize("theme.png"), (std::pair<int, int>{1067, 600}));

    const nlohmann::json menu = g.snapshot("menu.json");
    ASSERT_FALSE(menu.is_null());
    EXPECT_EQ(GameRun::object(menu, "Canvas/Panel_Archery_menu/ArcheryMenuCoin")["text"], "0");

    const nlohmann::json duel = g.snapshot("duel.json");
    ASSERT_FALSE(duel.is_null());
    ASSERT_EQ(duel["scene"], "TovinVsMurak");
    // Of the seven backgrounds only number 3 may show, which also catches a default background
    // left on underneath the bought one.
    for (int t = 0; t < 7; ++t)
        EXPECT_EQ(visible(duel, "background" + std::to_string(t)), t == 3) << "duel background " << t;
    EXPECT_EQ(g.pngSize("duel.png"), (std::pair<int, int>{1067, 600}));

    // The next start of the program goes to archery from the front page, on the same settings.
    ASSERT_EQ(g.headless(withDir(kArcheryScript, g.dir()), "--frames 6 --seed 3"), 0) << g.output();
    const nlohmann::json archery = g.snapshot("archery.json");
    ASSERT_FALSE(archery.is_null());
    // Checked with a stop, since the background checks below mean nothing in another scene.
    ASSERT_EQ(archery["scene"], "Archery");
    EXPECT_EQ(archery["settings"]["Current_scene"], 3);
    for (int t = 0; t < 7; ++t)
        EXPECT_EQ(visible(archery, "background" + std::to_string(t)), t == 3) << "archery background " << t;
}

}  // namespace
