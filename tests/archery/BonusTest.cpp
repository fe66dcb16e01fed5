// What a landing pays: the multi-kill and repeat bonuses, the end of the game and the high score.
// The arrow's contact handler is fed the contacts a flight would bring: devils passed through,
// then the water line or the boundary.

#include "platform/render/TextRenderer.h"
#include "tests/archery/ArcheryFixture.h"

using namespace tvm;

namespace {

// No test here runs a frame of its own. The helpers hand contacts straight to the handler, so the
// counters, labels and store are read just as it left them.
class ArcheryBonus : public ArcheryFixture {
protected:
    void SetUp() override {
        ArcheryFixture::SetUp();
        load();
    }

    GameObject& water() { return *find("WaterLine"); }
    GameObject& boundary() { return *find("Boundary"); }

    // An object named like a devil's copy and tagged "Devil".
    GameObject& devilNamed(const std::string& name) {
        // The handler gets a name and a tag to go by. The object has no Devil_fly, so no points
        // for the kill itself reach the score, and the scores expected below are bonus points
        // alone: one kill gives 0.
        GameObject& o = engine.scene().createObject(name);
        o.setTag("Devil");
        return o;
    }
    void contact(GameObject& other) { hits().onCollisionEnter(Collision{&other, {1, -4.3f}, true}); }
    // One arrow: it is shot, kills the devils numbered `kills` in that order and lands.
    void arrow(const std::vector<int>& kills, GameObject* landing = nullptr) {
        // No shot is fired, so the arrow is taken off the count by hand. This comes before the
        // contacts because the landing tests the count for the end of the game.
        ctrl().no_of_arrow -= 1;
        for (int n : kills) contact(devilNamed("devil" + std::to_string(n) + " (copy)"));
        contact(landing ? *landing : water());
        // A landing sets this flag, and contacts after a landing count for nothing. Left set, it
        // would carry over to the next arrow.
        ctrl().isCollide = false;  // what the controller's next flight step does
    }
    int score() { return std::stoi(text("TovinScore")); }
    // The amounts on the bonus coins made so far, in the order they were paid.
    std::vector<std::string> coinAmounts() {
        std::vector<std::string> out;
        for (auto& o : engine.scene().objects())
            if (o->name() == "BonusCoin (copy)") {
                // Child 1 of the coin carries the amount. It shows the whole sum because no frame
                // has run; once frames run, the label counts up to it.
                auto* label = o->transform().children()[1]->gameObject().getComponent<TextRenderer>();
                out.push_back(label->text());
            }
        return out;
    }
};

TEST_F(ArcheryBonus, TheBonusTablesPayInTheirOrder) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> arrows;
        int points, coins, extraArrows;
        std::vector<std::string> amounts;
    };
    // Two bonuses can fall due at one landing: one for several kills by the arrow, one for ending
    // on the same devil as the arrow before. For {35}, {4, 35} the second landing pays 500 points,
    // 10 coins and 2 arrows for the pair, then 12500 points and 250 coins for the repeat, leaving
    // 25 - 2 + 2 = 25 arrows.
    const Case cases[] = {
        {"one kill", {{5}}, 0, 0, 0, {}},
        {"two different", {{3, 7}}, 500, 10, 2, {"10"}},
        {"two equal", {{5, 5}}, 5000, 100, 20, {"100"}},
        {"three", {{1, 2, 3}}, 5000, 100, 20, {"100"}},
        {"four, the last two equal", {{1, 2, 9, 9}}, 5000, 100, 20, {"100"}},
        {"two arrows ending on 35", {{35}, {4, 35}}, 12500 + 500, 250 + 10, 2, {"10", "250"}},
        {"three arrows ending on 35", {{35}, {35}, {35}}, 25000, 500, 0, {"250", "250"}},
        {"a miss breaks the chain", {{35}, {}, {35}}, 0, 0, 0, {}},
        {"two arrows ending on 6", {{6}, {6}}, 500, 10, 0, {"10"}},
        {"two arrows ending on 13", {{13}, {13}}, 2500, 60, 0, {"60"}},
        {"two arrows ending on 22", {{22}, {22}}, 3750, 75, 0, {"75"}},
        {"two arrows ending on 23", {{23}, {23}}, 500, 10, 0, {"10"}},
        {"two arrows ending on 24", {{24}, {24}}, 4000, 80, 0, {"80"}},
        {"two arrows ending on 27", {{27}, {27}}, 5000, 100, 0, {"100"}},
        {"two arrows ending on 32", {{32}, {32}}, 8000, 160, 0, {"160"}},
        {"two arrows ending on 34", {{34}, {34}}, 500, 10, 0, {"10"}},
        {"13 twice after 13", {{13}, {13, 13}}, 5000 + 2500, 100 + 60, 20, {"100", "60"}},
        {"the first arrow has no history", {{22}}, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load();
        // The store outlives load(), so without this reset the coins of earlier cases would add
        // up.
        store.write("myCoin", 40);
        for (const auto& kills : c.arrows) arrow(kills);
        EXPECT_EQ(score(), c.points);
        EXPECT_EQ(store.read("myCoin"), 40 + c.coins) << "coins are paid into the store at once";
        EXPECT_EQ(ctrl().no_of_arrow, 25 - int(c.arrows.size()) + c.extraArrows);
        EXPECT_EQ(coinAmounts(), c.amounts);
        if (!c.amounts.empty()) {
            auto* label = find("ExtraPoints")->getComponent<TextRenderer>();
            EXPECT_EQ(label->text(), c.amounts.back()) << "the label ends with the last bonus paid";
        }
        EXPECT_EQ(hits().devilInShot, (std::array<int, 3>{0, 0, 0}));
        EXPECT_FALSE(pause().isGameoverTriggered);
    }
}

TEST_F(ArcheryBonus, NamesOfOtherLengthsLeaveNoHistory) {
    contact(devilNamed("devil5"));
    contact(devilNamed("devil135 (copy)"));
    contact(devilNamed("devil7 (copy) (copy)"));
    EXPECT_EQ(hits().devilInShot, (std::array<int, 3>{0, 0, 0}));
    contact(devilNamed("devil13 (copy)"));
    contact(devilNamed("devil4 (copy)"));
    // The newest kill goes in at index 0: 13 gives {13, 0, 0}, then 4 gives {4, 13, 0}. The three
    // names before them have 6, 15 and 20 characters and leave no entry.
    EXPECT_EQ(hits().devilInShot, (std::array<int, 3>{4, 13, 0}));
    EXPECT_EQ(hits().consecShot[0], 4);
}

TEST_F(ArcheryBonus, AMultiKillOnTheLastArrowAddsArrowsBeforeTheEndIsTested) {
    ctrl().no_of_arrow = 1;
    // The shot takes the count from 1 to 0 and the pair adds 2. Testing for the end before paying
    // would stop the game with two arrows still due.
    arrow({3, 7});
    EXPECT_EQ(ctrl().no_of_arrow, 2);
    EXPECT_FALSE(pause().isGameoverTriggered);
    arrow({});
    arrow({});
    EXPECT_EQ(ctrl().no_of_arrow, 0);
    EXPECT_TRUE(pause().isGameoverTriggered);
}

TEST_F(ArcheryBonus, TheHighScoreIsWrittenOnlyWhenBeaten) {
    struct Case {
        int stored;
        bool written;
        int after;
    };
    for (Case c : {Case{600, false, 600}, Case{500, false, 500}, Case{499, true, 500}}) {
        SCOPED_TRACE(c.stored);
        load();
        store.write("Arch_highScore", c.stored);
        // Forgets the write just above, so the count below shows what the game itself wrote.
        store.writes.clear();
        ctrl().no_of_arrow = 1;
        // The final score is taken from this label, so its text is enough to stand for a game of
        // 500 points.
        find("TovinScore")->getComponent<Label>()->setText("500");
        arrow({});
        EXPECT_EQ(store.read("Arch_highScore"), c.after);
        EXPECT_EQ(store.writes.count("Arch_highScore") > 0, c.written);
        EXPECT_TRUE(pause().isGameoverTriggered);
    }
}

TEST_F(ArcheryBonus, OnlyALastLandingOnTheBoundaryHidesTheWeapons) {
    struct Case {
        int arrowsBefore;
        bool onBoundary, weaponsShown;
    };
    // With one arrow left the landing ends the game, with three it does not. A last landing in the
    // water ends it too, yet leaves the weapons shown.
    for (Case c : {Case{1, true, false}, Case{1, false, true}, Case{3, true, true}}) {
        load();
        ctrl().no_of_arrow = c.arrowsBefore;
        arrow({}, c.onBoundary ? &boundary() : &water());
        EXPECT_EQ(shown("Weapons"), c.weaponsShown) << c.arrowsBefore << " " << c.onBoundary;
    }
}

TEST_F(ArcheryBonus, ContactsAfterTheLandingInTheSameStepBelongToNoArrow) {
    ctrl().no_of_arrow = 24;
    contact(devilNamed("devil3 (copy)"));
    contact(devilNamed("devil7 (copy)"));
    contact(water());
    contact(boundary());  // the bank behind the water, found along the same path
    contact(devilNamed("devil9 (copy)"));
    ctrl().isCollide = false;
    EXPECT_EQ(score(), 500) << "one bonus for one landing";
    EXPECT_EQ(hits().devilInShot, (std::array<int, 3>{0, 0, 0}));
    // The landing moved the last kill, 7, from index 0 to index 1, the place of the previous
    // arrow. Had the bank counted as a second landing, 7 would have moved on again; had devil 9
    // counted, index 0 would hold 9.
    EXPECT_EQ(hits().consecShot, (std::array<int, 3>{0, 7, 0}));
}

TEST_F(ArcheryBonus, TheWaterShowsItsSplashWhereTheArrowMetIt) {
    hits().onCollisionEnter(Collision{&water(), {-1.5f, -4.3f}, true});
    EXPECT_TRUE(shown("WaterSplash"));
    EXPECT_FLOAT_EQ(find("WaterSplash")->transform().position().x, -1.5f);
    EXPECT_EQ(audio.playCount("water_splash"), 1);
    EXPECT_TRUE(ctrl().isCollide);
}

}  // namespace
