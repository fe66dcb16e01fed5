// The self-running effects: the counting bonus coin, the splash sequence and the point pop-up.

#include "archery/DevilBurst.h"
#include "archery/DevilFigures.h"
#include "archery/Devil_fly.h"
#include "archery/destroySplash.h"
#include "archery/hitPointText.h"
#include "archery/sunlightAnim.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "tests/archery/ArcheryFixture.h"

using namespace tvm;

namespace {

class ArcheryEffects : public ArcheryFixture {
protected:
    void SetUp() override {
        ArcheryFixture::SetUp();
        load();
        // Keeps newly launched devils out of the field, so the tests deal with their own copies.
        launcher().setEnabled(false);
    }
    GameObject& copyOf(const std::string& name) {
        GameObject* original = find(name);
        Transform* parent = original->transform().parent();
        // The copy goes under the original's parent, or to the root if there is none, so it
        // inherits the same scale. The name must exist in the scene, since the pointer is used
        // directly.
        return engine.scene().instantiate(*original, parent ? &parent->gameObject() : nullptr);
    }
    GameObject& bonusCoin(const std::string& amount) {
        // The coin takes its amount from this shared label, so the text has to be set before the
        // copy is activated.
        find("ExtraPoints")->getComponent<TextRenderer>()->setText(amount);
        GameObject& c = copyOf("BonusCoin");
        c.addComponent<sunlightAnim>();
        c.setActive(true);
        return c;
    }
    static std::string label(GameObject& coin) {
        return coin.transform().children()[1]->gameObject().getComponent<TextRenderer>()->text();
    }
};

TEST_F(ArcheryEffects, TheBonusCoinCountsToItsAmountInAboutEightTenthsOfASecondThenGoes) {
    GameObject& coin = bonusCoin("100");
    frame();
    auto& anim = *coin.getComponent<sunlightAnim>();
    EXPECT_EQ(anim.thePoint, 100);
    EXPECT_EQ(audio.playCount("coins"), 1);
    const Vec3 at = coin.transform().position();
    EXPECT_FLOAT_EQ(at.x, 0);
    EXPECT_FLOAT_EQ(at.y, 0);
    EXPECT_NEAR(coin.transform().lossyScale().x, 1, 1e-4) << "it stands at its own size over the field";
    int last = 0;
    double reached = -1, scaleAtEnd = 0, lastTimer = 0;
    // The copy goes at the end of the frame that finds two seconds passed.
    for (int i = 0; i < 200 && find("BonusCoin (copy)"); ++i) {
        // Values are read before each frame because that frame may remove the coin and anim with
        // it; find() in the loop condition guards the next round. What is left at the end dates
        // from one frame before the removal.
        lastTimer = anim.rotateTimer;
        scaleAtEnd = anim.scales;
        const int count = std::stoi(label(coin));
        EXPECT_GE(count, last);
        EXPECT_LE(count, 100);
        last = count;
        // Keeps the timer of the first reading that shows the full amount; -1 stands for not yet.
        if (count == 100 && reached < 0) reached = anim.rotateTimer;
        frame();
    }
    EXPECT_EQ(find("BonusCoin (copy)"), nullptr);
    EXPECT_EQ(last, 100);
    EXPECT_NEAR(reached, 0.8, 2 * kDt);
    EXPECT_NEAR(scaleAtEnd, 0.5, 0.101) << "the light grew for a second and shrank back";
    EXPECT_NEAR(lastTimer, 2, kDt + 1e-9);
}

TEST_F(ArcheryEffects, TwoBonusesAtOneLandingRunSideBySide) {
    GameObject& a = bonusCoin("100");
    GameObject& b = bonusCoin("60");
    // No frame ran between the two calls, so the shared label already says 60 when the counting
    // starts. That the first coin still ends at 100 shows it took its amount when it was set up.
    frames(60);
    EXPECT_EQ(label(a), "100");
    EXPECT_EQ(label(b), "60");
    EXPECT_EQ(shownNamed("BonusCoin (copy)").size(), 2u);
}

TEST_F(ArcheryEffects, ASplashShowsItsSixFramesForFiveHundredthsOfASecondEach) {
    GameObject& s = copyOf("BloodSpot");
    s.addComponent<destroySplash>();
    s.setActive(true);
    std::vector<int> shownFrame;
    for (int i = 0; i < 40 && find("BloodSpot (copy)"); ++i) {
        int which = -1;
        // Ends as the index of the one visible picture, as -1 if none shows, or as 99 if two or
        // more do.
        for (int k = 0; k < 6; ++k)
            if (s.transform().children()[std::size_t(k)]->gameObject().activeSelf()) which = which < 0 ? k : 99;
        shownFrame.push_back(which);
        frame(0.0125);
    }
    // 0.3 s at 1/80 s a frame: four frames each, one frame at a time, then gone.
    ASSERT_EQ(shownFrame.size(), 25u);
    EXPECT_EQ(shownFrame[0], -1) << "nothing shows before it starts";
    // Entry 0 is the state before the start, which leaves 6 * 4 = 24 entries: 1 to 4 show picture
    // 0, 5 to 8 picture 1, and 21 to 24 picture 5.
    for (std::size_t i = 1; i < 25; ++i) EXPECT_EQ(shownFrame[i], int((i - 1) / 4)) << i;
}

// A killed devil bursts in its own colour where it died: shards flung out all round and a ring,
// gone after the burst's time.
TEST_F(ArcheryEffects, AKilledDevilBurstsInItsOwnColour) {
    for (int n : {1, 6, 35}) {
        SCOPED_TRACE(n);
        GameObject& devil = copyOf("devil" + std::to_string(n));
        devil.setActive(true);
        frame();
        // Placed after the frame, so the devil is exactly at (2, 1) when it is hit; the shards'
        // distances are measured from there.
        devil.transform().setPosition({2, 1, 0});
        GameObject* arrow = find("tovinarrow");
        devil.getComponent<Devil_fly>()->onCollisionEnter(Collision{arrow, {2, 1}, true});
        GameObject* burst = find("DevilBurst (copy)");
        ASSERT_NE(burst, nullptr);
        ASSERT_NE(burst->getComponent<DevilBurst>(), nullptr);
        EXPECT_EQ(burst->getComponent<DevilBurst>()->color, DevilFigures::skin[std::size_t(n - 1)]);
        frames(10);
        const auto& parts = burst->transform().children();
        ASSERT_GT(parts.size(), 5u);
        float nearest = 1e9f;
        // The shards start at index 1. The smallest distance is kept, so a single shard lagging
        // behind fails the check.
        for (std::size_t i = 1; i < parts.size(); ++i) {
            const Vec3 p = parts[i]->position();
            nearest = std::min(nearest, std::hypot(p.x - 2, p.y - 1));
            EXPECT_TRUE(parts[i]->gameObject().activeInHierarchy());
            EXPECT_EQ(parts[i]->gameObject().getComponent<SpriteRenderer>()->color().r,
                      DevilFigures::skin[std::size_t(n - 1)].r);
        }
        EXPECT_GT(nearest, 0.5f) << "every shard flies out";
        // Runs the burst's time on top of the ten frames already played, which also covers the
        // part of a frame that int() cuts off. The burst must be gone before the next round, or
        // find() could return the old one.
        frames(int(DevilBurst::kSec / kDt));
        EXPECT_EQ(find("DevilBurst (copy)"), nullptr);
    }
}

TEST_F(ArcheryEffects, APopUpAddsItsPointsAndGoesAfterASecondWhiteUnderABlackSky) {
    struct Case {
        Color sky;
        bool white;
    };
    // Opaque black turns the text white, while black at half opacity keeps the template's colour,
    // so alpha counts as well.
    for (Case c : {Case{Archery::kSkyColor, false}, Case{Color{0, 0, 0, 1}, true}, Case{Color{0, 0, 0, 0.5f}, false}}) {
        // Loading afresh puts the score back, so each case ends at 250 instead of adding to the
        // one before.
        load();
        launcher().setEnabled(false);
        find("Main Camera")->getComponent<Camera>()->backgroundColor = c.sky;
        const Color template_ = find("HitPoint")->getComponent<TextRenderer>()->color();
        GameObject& pop = copyOf("HitPoint");
        pop.getComponent<TextRenderer>()->setText("250");
        pop.transform().setPosition({3, 2, 0});
        pop.addComponent<hitPointText>();
        pop.setActive(true);
        frame();
        EXPECT_EQ(text("TovinScore"), "250");
        EXPECT_EQ(pop.transform().parent(), &find("Canvas")->transform());
        // Being a child of the canvas must not shift the pop-up: it still stands at the world x it
        // was given.
        EXPECT_FLOAT_EQ(pop.transform().position().x, 3);
        const Color shownAs = pop.getComponent<TextRenderer>()->color();
        EXPECT_EQ(shownAs, c.white ? (Color{1, 1, 1, 1}) : template_);
        // With the frame above, 59 frames have passed, still short of the second; the three below
        // make 62, which is past it.
        frames(58);
        EXPECT_FALSE(pop.removalPending());
        frames(3);
        EXPECT_TRUE(shownNamed("HitPoint (copy)").empty());
    }
}

}  // namespace
