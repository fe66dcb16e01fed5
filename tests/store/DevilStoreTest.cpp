// The devil store: points, locks, prices, the key and the flashing of the next devil, and the
// purchases one at a time in order.

#include <ostream>
#include <string>

#include "archery/DevilTable.h"
#include "store/devilButton.h"
#include "tests/store/StoreFixture.h"

using namespace tvm;

namespace {

// Reads the devil store as a player sees it and checks it against the stored Free_devil and
// myCoin. Free_devil is the index of the last unlocked devil, so the next for sale is one above
// it: 19 at first launch means devils 0 to 19 are free and 20 is next. Tests open the store, tap
// cards or let frames pass, then compare each card's signs, its colour and the stored values.
struct DevilStore : StoreFixture {
    // N = points, L = lock, S = coin symbol, P = price, T = to-unlock text, K = key.
    std::string signs(int devil) {
        return shownChildren(devilButton::buttonName(devil), {{"DevilPointText (copy)", 'N'},
                                                              {"DevilLockSign (copy)", 'L'},
                                                              {"DevilSunSign (copy)", 'S'},
                                                              {"DevilSunCoinText (copy)", 'P'},
                                                              {"DevilToUnlockText (copy)", 'T'},
                                                              {"DevilKeySign", 'K'}});
    }
    Color color(int devil) { return object(devilButton::buttonName(devil)).getComponent<Image>()->color; }
    std::string childText(int devil, const char* child) { return text(devilButton::buttonName(devil) + "/" + child); }
    // Colours of all 35 buttons that differ from the plain one.
    std::vector<int> flashing() {
        // Indices are collected in rising order, so a result can be compared directly with a list
        // such as {20}.
        std::vector<int> out;
        for (int i = 0; i < devilButton::kDevils; ++i)
            if (color(i) != devilButton::kButtonColor) out.push_back(i);
        return out;
    }
    // Counts 60 frames to the second. Adding 0.5 rounds to the nearest frame, so 1.4 seconds gives
    // 84 frames even if the product falls a hair below.
    void seconds(double s) { frames(int(s * 60 + 0.5)); }
};

}  // namespace

TEST_F(DevilStore, FirstLaunch) {
    open();
    openStore("Devil_store_button");
    for (int i = 0; i < 35; ++i) {
        // The first 20 cards show only points. Card 20 carries the key, and cards 21 to 34 carry
        // the to-unlock text in its place.
        const std::string expected = i < 20 ? "N" : i == 20 ? "NLSPK" : "NLSPT";
        EXPECT_EQ(signs(i), expected) << "devil " << i;
        EXPECT_EQ(childText(i, "DevilPointText (copy)"), std::to_string(DevilTable::devilPoint[std::size_t(i)]));
        if (i >= 20) {
            EXPECT_EQ(childText(i, "DevilSunCoinText (copy)"),
                      std::to_string(DevilTable::coinTOunlock[std::size_t(i - 20)]));
        }
    }
    EXPECT_EQ(childText(20, "DevilSunCoinText (copy)"), "20");
    EXPECT_TRUE(flashing().empty());
    // The next devil flashes every 1.5 seconds, in a random colour that keeps the opacity.
    seconds(1.4);
    EXPECT_TRUE(flashing().empty());
    // Nine more frames bring the total to 93, just past the flash due at frame 90.
    seconds(0.15);
    ASSERT_EQ(flashing(), std::vector<int>{20});
    const Color first = color(20);
    EXPECT_FLOAT_EQ(first.a, 0.67058825f);
    seconds(1.5);
    EXPECT_EQ(flashing(), std::vector<int>{20});
    // The second flash falls at frame 180 and this check at 183, so the card must have drawn a new
    // colour.
    EXPECT_NE(color(20), first);
}

// One purchase case: the stored devil and coins before the tap, the card tapped, and both stored
// values expected afterwards.
struct DevilTap {
    const char* what;
    std::int32_t freeDevil;
    std::int32_t coins;
    int tapped;
    std::int32_t freeAfter;
    std::int32_t coinsAfter;
};

// Googletest prints parameters through this overload, which must sit in the type's own namespace
// to be found. Failures then show the case's words instead of raw bytes.
void PrintTo(const DevilTap& c, std::ostream* os) { *os << c.what; }

struct DevilPurchase : DevilStore, ::testing::WithParamInterface<DevilTap> {};

// A purchase needs the tapped devil to be the next one and the coins to cover its price. Any other
// tap changes neither stored value but still clicks.
TEST_P(DevilPurchase, OneAtATimeInOrder) {
    const DevilTap& c = GetParam();
    openWith({{"myCoin", c.coins}, {"Free_devil", c.freeDevil}});
    openStore("Devil_store_button");
    tap(devilButton::buttonName(c.tapped));
    EXPECT_EQ(settings().read("Free_devil"), c.freeAfter);
    EXPECT_EQ(settings().read("myCoin"), c.coinsAfter);
    EXPECT_EQ(text("DevilStore_Coin"), std::to_string(c.coinsAfter));
    EXPECT_EQ(audio->playCount("click"), 3) << "archery menu, store, and this tap";
}

// The price is checked from both sides: 19 coins leave devil 20 locked, 20 coins buy it and leave
// 0. The largest 32-bit balance is refused although it would cover the price, and stored devils of
// -3 and 40 are left as they are, not corrected.
INSTANTIATE_TEST_SUITE_P(Cases, DevilPurchase,
                         ::testing::Values(DevilTap{"one coin short", 19, 19, 20, 19, 19},
                                           DevilTap{"exactly the price", 19, 20, 20, 20, 0},
                                           DevilTap{"not the next one", 19, 1000, 22, 19, 1000},
                                           DevilTap{"a free devil", 19, 1000, 5, 19, 1000},
                                           DevilTap{"an unlocked devil", 25, 1000, 24, 25, 1000},
                                           DevilTap{"the last one", 33, 250, 34, 34, 0},
                                           DevilTap{"all bought already", 34, 1000, 34, 34, 1000},
                                           DevilTap{"a negative balance", 19, -20, 20, 19, -20},
                                           DevilTap{"an impossible balance", 19, 2147483647, 20, 19, 2147483647},
                                           DevilTap{"a stored devil below the free ones", -3, 1000, 20, -3, 1000},
                                           DevilTap{"a stored devil beyond the last", 40, 1000, 34, 40, 1000}),
                         caseName<DevilTap>);

TEST_F(DevilStore, TheKeyAndTheFlashingMoveOnAfterAPurchase) {
    openWith({{"myCoin", 20}});
    openStore("Devil_store_button");
    tap(devilButton::buttonName(20));
    // Without this frame the old signs could still be counted beside the new ones.
    frames(1);  // the previous drawing's copies leave the scene
    EXPECT_EQ(signs(20), "N");
    EXPECT_EQ(signs(21), "NLSPK");
    EXPECT_EQ(signs(22), "NLSPT");
    seconds(1.6);
    EXPECT_EQ(flashing(), std::vector<int>{21});
}

struct AllDevils {
    const char* what;
    std::int32_t coins;
    std::int32_t freeAfter;
    std::int32_t coinsAfter;
};

void PrintTo(const AllDevils& c, std::ostream* os) { *os << c.what; }

struct DevilAllFifteen : DevilStore, ::testing::WithParamInterface<AllDevils> {};

// Taps every devil for sale once, in order, since each purchase makes the next card available.
TEST_P(DevilAllFifteen, TappedInOrder) {
    const AllDevils& c = GetParam();
    openWith({{"myCoin", c.coins}});
    openStore("Devil_store_button");
    for (int d = 20; d <= 34; ++d) tap(devilButton::buttonName(d));
    frames(1);
    EXPECT_EQ(settings().read("Free_devil"), c.freeAfter);
    EXPECT_EQ(settings().read("myCoin"), c.coinsAfter);
    if (c.freeAfter == 34) {
        EXPECT_EQ(engine.scene().find("DevilKeySign"), nullptr) << "the key is removed once all are bought";
        for (int d = 20; d <= 34; ++d) EXPECT_EQ(signs(d), "N") << d;
        // Covers 186 frames, enough for two flashes at 90 frames each if the timer were still
        // running.
        seconds(3.1);
        EXPECT_TRUE(flashing().empty()) << "nothing flashes any more";
    } else {
        EXPECT_EQ(signs(34), "NLSPK");
    }
}

// The fifteen prices add up to 1590 and the last is 250. With 1589 coins the first fourteen cost
// 1340, leaving 249, one too few for devil 34.
INSTANTIATE_TEST_SUITE_P(Cases, DevilAllFifteen,
                         ::testing::Values(AllDevils{"all fifteen for 1590", 1590, 34, 0},
                                           AllDevils{"one coin short of the last", 1589, 33, 249}),
                         caseName<AllDevils>);

// Each visit draws the signs again, so copies that were not cleared would add up over the four
// openings.
TEST_F(DevilStore, OpeningTheStoreAgainLeavesNoCopiesBehind) {
    openWith({{"Free_devil", 25}});
    for (int visit = 0; visit < 3; ++visit) {
        openStore("Devil_store_button");
        press("back_from_devilStore");
        press("buttonBackFromArcheryMenu");
    }
    openStore("Devil_store_button");
    frames(1);
    int locks = 0, prices = 0, texts = 0, points = 0;
    // Counts by name across the scene's objects rather than under one card, so a leftover attached
    // elsewhere is found too.
    for (const auto& o : engine.scene().objects()) {
        locks += o->name() == "DevilLockSign (copy)";
        prices += o->name() == "DevilSunCoinText (copy)";
        texts += o->name() == "DevilToUnlockText (copy)";
        points += o->name() == "DevilPointText (copy)";
    }
    EXPECT_EQ(locks, 9);  // devils 26 to 34
    EXPECT_EQ(prices, 9);
    // One fewer than the locks, because devil 26 is next and shows the key instead of the text.
    EXPECT_EQ(texts, 8);  // devils 27 to 34
    EXPECT_EQ(points, 35);
    EXPECT_EQ(signs(26), "NLSPK");
}
