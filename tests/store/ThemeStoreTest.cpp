// The theme store: the marks of the themes not owned, the single chosen-theme mark, buying and
// choosing.

#include <ostream>
#include <string>

#include "store/themeButton.h"
#include "tests/store/StoreFixture.h"

using namespace tvm;

namespace {

// Seeds the coins, the owned themes and the chosen theme, opens the store, taps a theme, and
// compares both the stored keys and the marks on the buttons with a table row. The parameterised
// fixtures below derive from this one and add just their row type. Marks are compared as strings
// of letters, and the count over all seven themes catches a second chosen mark that a look at one
// button would miss. Seeding comes before openStore(), so the store opens on the stored state.
struct ThemeStore : StoreFixture {
    // L = lock, S = coin symbol, K = key, P = price, C = the chosen-theme mark.
    std::string marks(int theme) {
        return shownChildren(themeButton::buttonName(theme), {{"ThemeLockSign (copy)", 'L'},
                                                              {"ThemeSunSign (copy)", 'S'},
                                                              {"ThemeKeySign (copy)", 'K'},
                                                              {"ThemeSunCoinText (copy)", 'P'},
                                                              {"ThemeActiveSign", 'C'}});
    }
    int chosenMarks() {
        int n = 0;
        // The comparison binds tighter than +=, so a theme adds 1 or 0.
        for (int t = 0; t < 7; ++t) n += marks(t).find('C') != std::string::npos;
        return n;
    }
};

}  // namespace

TEST_F(ThemeStore, FirstLaunch) {
    open();
    openStore("Theme_store_button");
    EXPECT_EQ(marks(0), "C");
    for (int t = 1; t < 7; ++t) {
        EXPECT_EQ(marks(t), "LSKP") << t;
        EXPECT_EQ(text(themeButton::buttonName(t) + "/ThemeSunCoinText (copy)"), "500");
    }
}

struct ThemeTap {
    const char* what;
    bool ownedBefore;
    std::int32_t chosenBefore;
    std::int32_t coins;
    int tapped;
    bool ownedAfter;
    std::int32_t chosenAfter;
    std::int32_t coinsAfter;
};

void PrintTo(const ThemeTap& c, std::ostream* os) { *os << c.what; }

struct ThemePurchase : ThemeStore, ::testing::WithParamInterface<ThemeTap> {};

TEST_P(ThemePurchase, BuyingAndChoosing) {
    const ThemeTap& c = GetParam();
    openWith({{"myCoin", c.coins}, {"Current_scene", c.chosenBefore}});
    // Ownership is a key of its own, separate from Current_scene, and is seeded for the tapped
    // theme alone.
    if (c.ownedBefore) settings().write(themeButton::ownedKey(c.tapped), 1);
    openStore("Theme_store_button");
    tap(themeButton::buttonName(c.tapped));
    frames(1);
    EXPECT_EQ(settings().read(themeButton::ownedKey(c.tapped)) != 0, c.ownedAfter);
    EXPECT_EQ(settings().read("Current_scene"), c.chosenAfter);
    EXPECT_EQ(settings().read("myCoin"), c.coinsAfter);
    EXPECT_EQ(text("ThemeStore_Coin"), std::to_string(c.coinsAfter));
    // A theme that stays unowned keeps its lock, coin symbol, key and price; an owned and chosen
    // one shows the chosen mark alone.
    EXPECT_EQ(marks(c.tapped), c.ownedAfter ? (c.chosenAfter == c.tapped ? "C" : "") : "LSKP");
    EXPECT_EQ(chosenMarks(), 1);
    EXPECT_NE(marks(c.chosenAfter).find('C'), std::string::npos);
}

// The price is 500: 499 coins change nothing, while 500 buy theme 3, choose it and leave 0. An
// owned theme costs nothing, so 20 coins stay 20. A negative balance and the largest 32-bit value
// both buy nothing, although the latter is far above the price.
INSTANTIATE_TEST_SUITE_P(Cases, ThemePurchase,
                         ::testing::Values(ThemeTap{"one coin short", false, 0, 499, 3, false, 0, 499},
                                           ThemeTap{"exactly the price", false, 0, 500, 3, true, 3, 0},
                                           ThemeTap{"an owned theme is chosen for free", true, 0, 20, 3, true, 3, 20},
                                           ThemeTap{"the chosen theme again", true, 3, 20, 3, true, 3, 20},
                                           ThemeTap{"theme 0 chosen again", true, 3, 20, 0, true, 0, 20},
                                           ThemeTap{"a negative balance", false, 0, -500, 2, false, 0, -500},
                                           ThemeTap{"an impossible balance", false, 0, 2147483647, 2, false, 0,
                                                    2147483647}),
                         caseName<ThemeTap>);

struct StoredChoice {
    const char* what;
    std::int32_t stored;
    int marked;
};

void PrintTo(const StoredChoice& c, std::ostream* os) { *os << c.what; }

struct ThemeDamagedChoice : ThemeStore, ::testing::WithParamInterface<StoredChoice> {};

// A stored choice outside 0 to 6 is shown as theme 0, but showing it must not rewrite the key: a
// stored 9 is still 9 after the tap.
TEST_P(ThemeDamagedChoice, IsMarkedWhereTheScenesTakeTheirBackground) {
    const StoredChoice& c = GetParam();
    openWith({{"Current_scene", c.stored}});
    openStore("Theme_store_button");
    EXPECT_EQ(chosenMarks(), 1);
    EXPECT_NE(marks(c.marked).find('C'), std::string::npos);
    // Being chosen does not imply being owned, so theme 5 wears the chosen mark beside its lock
    // and price.
    if (c.marked == 5) {
        EXPECT_EQ(marks(5), "LSKPC");
    }
    // With no coins, tapping theme 5 buys nothing and the choice stays as stored.
    tap(themeButton::buttonName(5));
    EXPECT_EQ(settings().read("Current_scene"), c.stored);
    EXPECT_EQ(settings().read("Theme5"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThemeDamagedChoice,
                         ::testing::Values(StoredChoice{"chosen but not owned", 5, 5},
                                           StoredChoice{"beyond the seven", 9, 0}, StoredChoice{"negative", -1, 0}),
                         caseName<StoredChoice>);
