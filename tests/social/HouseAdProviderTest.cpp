// The desktop's own advertisements: a real loading delay, closing, and paying only at the end.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/ads/HouseAdProvider.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/VirtualScreen.h"

using namespace tvm;

namespace {

struct HouseFixture : ::testing::Test {
    Engine engine;
    HouseAdProvider house{{1.0, 2.0, 3.0}, {{"", "Archery", "Try it", {}}}};
    void SetUp() override {
        Log::setConsole(false);
        engine.addSystem(&house);
        engine.scenes().add("S", [](Scene&) {});
        engine.loadSceneNow("S");
    }
    void TearDown() override { Log::setConsole(true); }
    void seconds(double s) {
        for (int i = 0; i < int(s * 10 + 0.5); ++i) engine.runFrame(0.1);
    }
};

}  // namespace

TEST_F(HouseFixture, LoadsAfterItsDelayAndAHeadlessCardClosesItself) {
    engine.setRendering(false);
    auto ad = house.createInterstitial("u");
    int loaded = 0, opened = 0, closed = 0;
    ad->onAdLoaded = [&] { ++loaded; };
    ad->onAdOpening = [&] { ++opened; };
    ad->onAdClosed = [&] { ++closed; };
    ad->load(AdRequest::defaultRequest());
    seconds(0.5);
    EXPECT_FALSE(ad->isLoaded()) << "not loaded yet is a real state";
    ad->show();
    EXPECT_FALSE(house.showing());
    seconds(0.6);
    EXPECT_TRUE(ad->isLoaded());
    ad->show();
    EXPECT_TRUE(house.showing());
    EXPECT_EQ(opened, 1);
    seconds(1.5);
    EXPECT_EQ(closed, 0);
    seconds(0.6);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(house.showing());
    EXPECT_EQ(loaded, 1);
}

TEST_F(HouseFixture, ARewardedCardPaysOnlyWhenWatchedToTheEndThenCanBeClosed) {
    struct Tap : InputSource {
        bool armed = false;
        Vec2 at;
        void poll(Input& in, long) override {
            if (!armed) return;
            armed = false;
            in.pointerDown(at);
            in.pointerUp(at);
        }
    } tap;
    engine.setInputSource(&tap);
    engine.setRendering(true);  // a window: the player closes the card
    auto ad = house.createRewarded("r");
    int rewards = 0, closed = 0;
    ad->onUserEarnedReward = [&](const AdReward& r) {
        ++rewards;
        EXPECT_EQ(r.amount, 20);
    };
    ad->onAdClosed = [&] { ++closed; };
    ad->load(AdRequest::defaultRequest());
    seconds(1.1);
    ad->show();
    // The close button's place: the card's top-right corner, 36 px in, at 1067 x 600.
    tap.at = {533.5f + 380 - 36, 300 + 240 - 36};
    seconds(1);
    tap.armed = true;
    seconds(1);
    EXPECT_EQ(closed, 0) << "no closing before the end";
    EXPECT_TRUE(house.showing());
    seconds(1.1);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(house.closable());
    seconds(2);
    EXPECT_TRUE(house.showing()) << "in a window it waits for the player";
    tap.armed = true;
    seconds(0.2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(house.showing());
}

// The card is laid out on the virtual screen like every scene: its close button is at the same
// virtual point in every window shape, inside the card, and a tap just outside the card's corner
// does not close it.
TEST_F(HouseFixture, TheCloseButtonFollowsTheVirtualScreenAtEveryWindowShape) {
    struct Tap : InputSource {
        bool armed = false;
        Vec2 at;
        void poll(Input& in, long) override {
            if (!armed) return;
            armed = false;
            in.pointerDown(at);
            in.pointerUp(at);
        }
    } tap;
    engine.setInputSource(&tap);
    engine.setRendering(true);
    const struct { int w, h; } sizes[] = {{1067, 600}, {800, 600}, {2400, 1080}, {3200, 1080}, {1920, 1440}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        engine.setScreenSize(size.w, size.h);
        const VirtualScreen v = VirtualScreen::forWindow(size.w, size.h);
        auto ad = house.createInterstitial("u");
        int closed = 0;
        ad->onAdClosed = [&] { ++closed; };
        ad->load(AdRequest::defaultRequest());
        seconds(1.1);
        ad->show();
        seconds(2.1);
        ASSERT_TRUE(house.closable());
        // Past the card's top-right corner (at 380, 240 from the centre): not the button.
        tap.at = v.toWindow(VirtualScreen::center() + Vec2{384, 244});
        tap.armed = true;
        seconds(0.2);
        EXPECT_EQ(closed, 0);
        tap.at = v.toWindow(VirtualScreen::center() + Vec2{380 - 36, 240 - 36});
        tap.armed = true;
        seconds(0.2);
        EXPECT_EQ(closed, 1);
    }
}

TEST_F(HouseFixture, TheVideoIsReadyAfterItsDelayAndAgainAfterEachShow) {
    engine.setRendering(false);
    EXPECT_FALSE(house.isVideoReady());
    house.initializeVideo("g", false);
    EXPECT_FALSE(house.isVideoReady());
    seconds(1.1);
    EXPECT_TRUE(house.isVideoReady());
    house.showVideo();
    EXPECT_TRUE(house.showing());
    EXPECT_FALSE(house.isVideoReady());
    seconds(2.1);
    EXPECT_FALSE(house.showing());
    EXPECT_FALSE(house.isVideoReady());
    seconds(1.1);
    EXPECT_TRUE(house.isVideoReady());
}

// A replay starts the provider where the game found it: a video half loaded, one on screen, or
// none started; a state that is not one it gave is refused and changes nothing.
TEST_F(HouseFixture, ItsStateAcrossScenesIsGivenBackExactlyAndADamagedOneIsRefused) {
    engine.setRendering(false);
    const std::string none = house.carriedState();
    house.initializeVideo("g", false);
    seconds(0.5);
    const std::string loading = house.carriedState();
    seconds(0.6);
    house.showVideo();
    const std::string shown = house.carriedState();
    for (const std::string* state : {&none, &loading, &shown}) {
        Engine other;
        HouseAdProvider copy{{1.0, 2.0, 3.0}, {{"", "Archery", "Try it", {}}}};
        other.addSystem(&copy);
        other.setRendering(false);
        other.scenes().add("S", [](Scene&) {});
        other.loadSceneNow("S");
        ASSERT_TRUE(copy.restoreCarriedState(*state));
        EXPECT_EQ(copy.carriedState(), *state);
        // The same moments follow: the video ready half a second on, the card closing on time.
        auto run = [&](double s) {
            for (int i = 0; i < int(s * 10 + 0.5); ++i) other.runFrame(0.1);
        };
        if (state == &loading) {
            run(0.4);
            EXPECT_FALSE(copy.isVideoReady());
            run(0.2);
            EXPECT_TRUE(copy.isVideoReady());
        } else if (state == &shown) {
            EXPECT_TRUE(copy.showing());
            run(1.9);
            EXPECT_TRUE(copy.showing());
            run(0.2);
            EXPECT_FALSE(copy.showing()) << "the card that was up closed on its time";
        } else {
            run(3);
            EXPECT_FALSE(copy.isVideoReady()) << "nothing was started";
        }
    }
    std::string damaged = loading;
    damaged[1] = 9;
    const std::string before = house.carriedState();
    for (const std::string& bad : {damaged, loading.substr(1), loading + "x", std::string()}) {
        EXPECT_FALSE(house.restoreCarriedState(bad)) << bad.size();
        EXPECT_EQ(house.carriedState(), before);
    }
}

TEST_F(HouseFixture, DestroyingAnAdvertisementWhileItLoadsOrShowsIsSafe) {
    engine.setRendering(false);
    auto a = house.createInterstitial("u");
    a->onAdLoaded = [&] { a.reset(); };  // a handler may drop its own advertisement
    a->load(AdRequest::defaultRequest());
    seconds(1.2);
    EXPECT_EQ(a, nullptr);
    auto b = house.createInterstitial("u");
    b->load(AdRequest::defaultRequest());
    seconds(1.2);
    b->show();
    b.reset();
    seconds(3);
    EXPECT_FALSE(house.showing());
}

// A card names the scenes of its mode and is shown only while one of them exists, so a mode
// appears in the advertisements as soon as its scene is registered.
// While a mode is played its own card is not shown, unless it is the only one there is.
TEST(HouseAdCards, TheModeBeingPlayedIsNotAdvertised) {
    Log::setConsole(false);
    for (bool alone : {false, true}) {
        SCOPED_TRACE(alone ? "its card alone" : "with another card");
        std::vector<HouseAdCard> cards{{"", "Archery", "", {"Archery"}}};
        if (!alone) cards.push_back({"", "Duel", "", {"TovinVsMurak"}});
        HouseAdProvider house{{0.1, 0.2, 0.3}, cards, [](const std::string&) { return true; }};
        Engine engine;
        engine.setRendering(false);
        engine.addSystem(&house);
        engine.scenes().add("Archery", [](Scene&) {});
        engine.loadSceneNow("Archery");
        house.initializeVideo("g", false);
        std::set<std::string> seen;
        for (int shows = 0; shows < 4; ++shows) {
            for (int i = 0; i < 10 && !house.isVideoReady(); ++i) engine.runFrame(0.05);
            house.showVideo();
            seen.insert(house.shownTitle());
            for (int i = 0; i < 10 && house.showing(); ++i) engine.runFrame(0.05);
        }
        EXPECT_EQ(seen, alone ? std::set<std::string>{"Archery"} : std::set<std::string>{"Duel"});
        engine.removeSystem(&house);
    }
}

TEST(HouseAdCards, ACardIsShownOnlyWhileItsModesSceneExists) {
    Log::setConsole(false);
    std::set<std::string> registered;
    HouseAdProvider house{{0.1, 0.2, 0.3},
                          {{"", "Archery", "", {"Archery"}},
                           {"", "Duel", "", {"TovinVsMurak"}},
                           {"", "Network duels", "", {"TvM_Roomnet", "TvM_Hostnet"}}},
                          [&](const std::string& s) { return registered.count(s) > 0; }};
    Engine engine;
    engine.setRendering(false);
    engine.addSystem(&house);
    engine.scenes().add("S", [](Scene&) {});
    engine.loadSceneNow("S");
    house.initializeVideo("g", false);
    // The titles of the next six videos.
    auto titles = [&] {
        std::set<std::string> seen;
        for (int shows = 0; shows < 6; ++shows) {
            for (int i = 0; i < 10 && !house.isVideoReady(); ++i) engine.runFrame(0.05);
            house.showVideo();
            seen.insert(house.shownTitle());
            for (int i = 0; i < 10 && house.showing(); ++i) engine.runFrame(0.05);
        }
        return seen;
    };
    struct Case {
        std::set<std::string> scenes;
        std::set<std::string> titles;
    };
    const Case cases[] = {
        {{}, {"Tovin Vs Murak"}},  // no mode at all: the game's name alone
        {{"TovinVsMurak"}, {"Duel"}},
        {{"TovinVsMurak", "Archery"}, {"Duel", "Archery"}},
        {{"TovinVsMurak", "TvM_Hostnet"}, {"Duel", "Network duels"}},
        {{"Archery", "TovinVsMurak", "TvM_Roomnet", "TvM_Hostnet"}, {"Archery", "Duel", "Network duels"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.scenes));
        registered = c.scenes;
        EXPECT_EQ(titles(), c.titles);
    }
    Log::setConsole(true);
}
