// The weapon store: the signs of all 50 level buttons, and which taps buy a level.

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "store/StorePanels.h"
#include "store/weaponButton.h"
#include "tests/store/StoreFixture.h"

using namespace tvm;

namespace {

// Drives the weapon store through real presses and taps, then checks two sides of the result: what
// the settings hold and what the panel shows. The fixture condenses a button's visible signs into
// a short string such as "LSPK", so one comparison covers both the signs present and those absent.
// Tests write balance and levels after the front page opens and before the store is entered, so
// the store starts from those values. The purchase tests take their cases from tables, while the
// name parser and the row layout are checked by direct calls without opening a store.
struct WeaponStore : StoreFixture {
    // A = current level, L = lock, S = coin symbol, P = price, K = key, T = to-unlock text.
    std::string signs(int weapon, int level) {
        // Letters come out in the order of this table, not in the order of the button's children,
        // so reordering the entries changes every expected string below. A child that is inactive
        // or awaiting removal adds nothing, and a button with no visible sign gives "".
        return shownChildren(weaponButton::buttonName(weapon, level), {{"ActiveSign", 'A'},
                                                                       {"LockSign", 'L'},
                                                                       {"SunSign", 'S'},
                                                                       {"SunCoinText", 'P'},
                                                                       {"UnlockSign", 'K'},
                                                                       {"ToUnlockText", 'T'}});
    }
    // Reads the stored level rather than the screen, so a sign drawn wrongly cannot hide a wrong
    // purchase, or the reverse.
    std::int32_t level(int weapon) { return settings().read(weaponButton::levelKey(weapon)); }
};

}  // namespace

TEST_F(WeaponStore, FirstLaunchSignsOfAllFiftyButtons) {
    open();
    openStore("Weapon_store_button");
    EXPECT_EQ(text("WeaponStore_Coin"), "0");
    for (int w = 1; w <= weaponButton::kWeapons; ++w)
        for (int l = 1; l <= 5; ++l) {
            std::string expected;
            if (w <= 3)  // owned at level 1; level 2 is next
                expected = l == 1 ? "A" : l == 2 ? "LSPK" : "LSPT";
            else
                expected = l == 1 ? "LSPK" : "LSPT";
            EXPECT_EQ(signs(w, l), expected) << "weapon " << w << " level " << l;
            // The price label is looked up whether or not it is visible. Weapon 1 level 1 shows
            // just "A", yet its hidden label must still read 250.
            EXPECT_EQ(text(weaponButton::buttonName(w, l) + "/SunCoinText"), std::to_string(250 * l));
        }
}

// One tap on one button, with the weapon's level and the balance before and after it. A refused
// tap has equal values on both sides.
struct LevelTap {
    const char* what;
    int weapon;
    std::int32_t levelBefore;
    std::int32_t coins;
    int tapped;
    std::int32_t levelAfter;
    std::int32_t coinsAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type; failures then print the case's description instead of raw bytes.
void PrintTo(const LevelTap& c, std::ostream* os) { *os << c.what; }

struct WeaponPurchase : WeaponStore, ::testing::WithParamInterface<LevelTap> {};

TEST_P(WeaponPurchase, OnlyTheNextLevelIsSoldAndOnlyWhenTheBalanceCoversIt) {
    const LevelTap& c = GetParam();
    // The c_str() pointer is needed just for the duration of this call. Moving the list into a
    // variable first would leave it pointing into a destroyed temporary string.
    openWith({{"myCoin", c.coins}, {weaponButton::levelKey(c.weapon).c_str(), c.levelBefore}});
    openStore("Weapon_store_button");
    // Counted after the store is open, so clicks made by the navigation presses are left out.
    const int clicksBefore = audio->playCount("click");
    tap(weaponButton::buttonName(c.weapon, c.tapped));
    EXPECT_EQ(level(c.weapon), c.levelAfter);
    EXPECT_EQ(settings().read("myCoin"), c.coinsAfter);
    EXPECT_EQ(audio->playCount("click"), clicksBefore + 1) << "every tap clicks, bought or not";
    EXPECT_EQ(text("WeaponStore_Coin"), std::to_string(c.coinsAfter)) << "the balance shows as stored";
    // Weapon 1 is owned at level 1 from first launch, which makes it the witness; cases that buy
    // for weapon 1 itself have to skip this check.
    if (c.weapon != 1) {
        EXPECT_EQ(level(1), 1) << "no other weapon moves";
    }
    if (c.levelAfter != c.levelBefore) {
        EXPECT_EQ(signs(c.weapon, c.levelAfter), "A");
        // Level 5 is the last, so it has no next button to inspect. The key marks the next level,
        // not an affordable one: after "exactly the price" the balance is 0 and level 3 still
        // shows "LSPK".
        if (c.levelAfter < 5) {
            EXPECT_EQ(signs(c.weapon, c.levelAfter + 1), "LSPK");
        }
    }
}

// Level n costs 250 * n, so level 2 is refused at 499 and bought at 500, and weapon 7 pays 1250 of
// its 1300 for level 5. The last two cases bracket the accepted balance: 1000000000 buys, while
// 2147483647 is refused and left untouched.
INSTANTIATE_TEST_SUITE_P(Cases, WeaponPurchase,
                         ::testing::Values(LevelTap{"one coin short", 1, 1, 499, 2, 1, 499},
                                           LevelTap{"exactly the price", 1, 1, 500, 2, 2, 0},
                                           LevelTap{"two levels ahead", 1, 2, 100000, 4, 2, 100000},
                                           LevelTap{"the current level", 1, 2, 100000, 2, 2, 100000},
                                           LevelTap{"a lower level", 1, 2, 100000, 1, 2, 100000},
                                           LevelTap{"the last level", 7, 4, 1300, 5, 5, 50},
                                           LevelTap{"weapon 10 has longer names", 10, 0, 250, 1, 1, 0},
                                           LevelTap{"a negative balance", 4, 0, -250, 1, 0, -250},
                                           LevelTap{"an impossible balance", 4, 0, 2147483647, 1, 0, 2147483647},
                                           LevelTap{"the most coins play can earn", 4, 0, 1000000000, 1, 1, 999999750}),
                         caseName<LevelTap>);

struct AllLevels {
    const char* what;
    int weapon;
    std::int32_t levelBefore;
    std::int32_t coins;
    std::int32_t levelAfter;
    std::int32_t coinsAfter;
};

void PrintTo(const AllLevels& c, std::ostream* os) { *os << c.what; }

struct WeaponAllLevels : WeaponStore, ::testing::WithParamInterface<AllLevels> {};

TEST_P(WeaponAllLevels, TappingEveryLevelInTurn) {
    const AllLevels& c = GetParam();
    openWith({{"myCoin", c.coins}, {weaponButton::levelKey(c.weapon).c_str(), c.levelBefore}});
    openStore("Weapon_store_button");
    // Ascending order matters, since a level sells only when the one below it is owned. A tap on a
    // level already held changes nothing, as with level 1 in the second case.
    for (int l = 1; l <= 5; ++l) tap(weaponButton::buttonName(c.weapon, l));
    EXPECT_EQ(level(c.weapon), c.levelAfter);
    EXPECT_EQ(settings().read("myCoin"), c.coinsAfter);
    for (int l = 1; l < c.levelAfter; ++l) EXPECT_EQ(signs(c.weapon, l), "") << "levels below the current show nothing";
}

// All five levels cost 250 + 500 + 750 + 1000 + 1250 = 3750, or 3500 without the first. With 3749,
// four purchases take 2500 and leave 1249, one short of the fifth.
INSTANTIATE_TEST_SUITE_P(Cases, WeaponAllLevels,
                         ::testing::Values(AllLevels{"all five from nothing", 4, 0, 3750, 5, 0},
                                           AllLevels{"four from level 1", 2, 1, 3500, 5, 0},
                                           AllLevels{"one coin short of the fifth", 4, 0, 3749, 4, 1249}),
                         caseName<AllLevels>);

TEST_F(WeaponStore, ButtonNamesReadAsWeaponAndLevel) {
    using Level = std::optional<std::pair<int, int>>;
    const struct {
        const char* name;
        Level expected;
    } cases[] = {
        {"But_wep3_2", std::pair{3, 2}},
        {"But_wep10_5", std::pair{10, 5}},
        {"But_wep1_5", std::pair{1, 5}},
        {"But_wep10_0", std::nullopt},
        {"But_wep11_1", std::nullopt},
        {"But_wep0_3", std::nullopt},
        {"But_wep1_6", std::nullopt},
        {"But_wepA_1", std::nullopt},
        {"But_wep1-1", std::nullopt},
        {"DevilButton (3)", std::nullopt},
        {"", std::nullopt},
    };
    // Compares whole optionals, so a malformed or out-of-range name must give no value at all, not
    // a clamped pair.
    for (const auto& c : cases) EXPECT_EQ(weaponButton::levelOfButton(c.name), c.expected) << c.name;
}

TEST_F(WeaponStore, ReopeningTheStoreShowsWhatWasStoredMeanwhile) {
    open();
    openStore("Weapon_store_button");
    press("back_from_weaponStore");
    // Coins won and a level bought elsewhere (another game, another copy of the settings).
    settings().write("myCoin", 1234);
    settings().write("Free_weapon5", 3);
    // A plain press is enough here: going back leads to the archery menu, where openStore's first
    // step has already been done.
    press("Weapon_store_button");
    EXPECT_EQ(text("WeaponStore_Coin"), "1234");
    EXPECT_EQ(signs(5, 3), "A");
    EXPECT_EQ(signs(5, 4), "LSPK");
    press("back_from_weaponStore");
    // The menu has a coin label of its own, which must pick up the new balance too.
    EXPECT_EQ(text("ArcheryMenuCoin"), "1234");
}

// However many weapons there are, their rows keep to the board under its header and none covers
// another; ten stand where they always have, in two columns of five.
TEST(WeaponStoreLayout, EveryRowHasItsOwnPlaceWhateverTheCount) {
    using Place = StorePanels::RowPlace;
    const Vec2 size = StorePanels::kWeaponRow;
    for (int count : {10, 11, 12, 15}) {
        SCOPED_TRACE(count);
        std::vector<Place> places;
        for (int i = 0; i < count; ++i) places.push_back(StorePanels::weaponRow(i, count));
        for (int i = 0; i < count; ++i) {
            const Place& p = places[std::size_t(i)];
            // Rows may be shrunk to fit, so extents use the scaled size, halved because places are
            // given by their centres.
            const float halfW = size.x * p.scale / 2, halfH = size.y * p.scale / 2;
            EXPECT_LE(p.center.y + halfH, StorePanels::kRowsTop + 0.01f) << "row " << i;
            EXPECT_GE(p.center.y - halfH, StorePanels::kRowsBottom - 0.01f) << "row " << i;
            EXPECT_LE(std::abs(p.center.x) + halfW, 530.0f) << "row " << i;
            // Starting below i compares each pair once and keeps a row from being tested against
            // itself.
            for (int j = 0; j < i; ++j) {
                const Place& q = places[std::size_t(j)];
                // Two rectangles are clear of each other when their centres differ, on either
                // axis, by at least the sum of their half sizes. The 0.01 slack lets rows that
                // touch exactly survive float rounding.
                const bool apart = std::abs(p.center.x - q.center.x) >= size.x * (p.scale + q.scale) / 2 - 0.01f ||
                                   std::abs(p.center.y - q.center.y) >= size.y * (p.scale + q.scale) / 2 - 0.01f;
                EXPECT_TRUE(apart) << "rows " << j << " and " << i << " overlap";
            }
        }
    }
    // Rows fill the left column first, top to bottom. Row 7 is third in the right column: x = 252,
    // y = 164 - 96 * 2 = -28.
    for (int i = 0; i < 10; ++i) {
        const Place p = StorePanels::weaponRow(i, 10);
        EXPECT_FLOAT_EQ(p.center.x, i < 5 ? -252.f : 252.f);
        EXPECT_FLOAT_EQ(p.center.y, 164.f - 96.f * float(i % 5));
        EXPECT_FLOAT_EQ(p.scale, 1.f);
    }
}
