// Advertising, sharing and rating on the front page, with a scripted advertising service.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <fstream>
#include <sstream>

#include "platform/ads/GameServices.h"
#include "platform/ads/ScriptedAdProvider.h"
#include "platform/core/Configuration.h"
#include "platform/device/HeadlessDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/ui/Label.h"
#include "social/RateGameScript.h"
#include "social/SocialSharing.h"
#include "social/interstitialAds.h"
#include "social/rewardedVideoAds.h"
#include "tests/frontend/FrontPageFixture.h"

using namespace tvm;

namespace {

using Kind = Advertisement::Kind;

// Drives advertising, sharing and rating on the front page through a scripted service and a
// headless device, so a test decides when an advertisement loads, opens, pays, fails or closes. A
// test writes any stored values it needs, calls open() to load the scene, then mixes presses and
// named operations with events sent through ads. Results are read back from the stored values,
// labels, opened links, sounds and log. The engine is given pointers to members of this fixture,
// so the scene has to be gone before they are destroyed.
struct SocialFixture : FrontPageFixture {
    ScriptedAdProvider ads;
    Configuration config;
    std::string dir;
    std::unique_ptr<HeadlessDevice> device;

    // The providers are registered before a test calls open(), so the scene's components can find
    // them when they start. The process id in the folder name keeps test processes running side by
    // side apart, and the folder is removed first in case an earlier process with the same id left
    // one.
    void SetUp() override {
        FrontPageFixture::SetUp();
        dir = (std::filesystem::temp_directory_path() / ("tvm-social-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dir);
        device = std::make_unique<HeadlessDevice>(dir, dir + "/cache");
        engine.provide<Device>(device.get());
        config.set("ads.interstitialUnitId", "unit-i");
        config.set("ads.rewardedUnitId", "unit-r");
        config.set("ads.videoGameId", "game-7");
        config.set("links.storeApp", "store://tvm");
        config.set("links.storeWeb", "https://store.example/tvm");
        config.set("links.socialApp", "social://page/1");
        config.set("links.socialWeb", "https://social.example/tvm");
        engine.provide<Configuration>(&config);
        engine.provide<AdProvider>(&ads);
    }
    void TearDown() override {
        engine.unloadScene();  // the scene's advertisements belong to the provider above
        FrontPageFixture::TearDown();
        std::filesystem::remove_all(dir);
    }
    // Looked up in the current scene on each call, so open() must have loaded one first.
    rewardedVideoAds& rewarded() { return *engine.scene().findComponent<rewardedVideoAds>(); }
    interstitialAds& interstitial() { return *engine.scene().findComponent<interstitialAds>(); }
    bool watchShown() { return engine.scene().find("Button_WatchAd")->activeSelf(); }
    std::string text(const char* name) { return engine.scene().find(name)->getComponent<Label>()->text(); }
    // Finds the component on the object that offers the named operation and invokes it there. A
    // failed assert returns from this helper only, so the calling test carries on and its later
    // checks may fail as well.
    void invokeOn(const char* object, const char* operation) {
        GameObject* o = engine.scene().find(object);
        ASSERT_NE(o, nullptr);
        Component* c = o->findOperation(operation);
        ASSERT_NE(c, nullptr) << operation;
        c->invoke(operation);
    }
};

}  // namespace

// Follows one rewarded advertisement from load to close, with the balance going 100, 120, 140. The
// amount and currency the service reports reach the log but never the balance.
TEST_F(SocialFixture, ARewardPaysTwentyCoinsToEveryCoinLabel) {
    store.write("isAlreadyOpen", 1);
    store.write("myCoin", 100);
    open();
    EXPECT_EQ(text("HomeCoin"), "100");
    EXPECT_FALSE(watchShown()) << "hidden until an advertisement has loaded";
    // Capturing starts before loadAll() because the two load messages open the expected list.
    LogCapture log;
    ads.loadAll();
    EXPECT_TRUE(watchShown());
    press("buttonArcheryMenu");  // the archery menu's label shows the coins too
    invokeOn("AdsManager", "ShowRewardBasedAd");
    EXPECT_TRUE(rewarded().isAdRunning);
    EXPECT_FALSE(watchShown());
    Advertisement* ad = ads.newest(Kind::Rewarded);
    ads.open(*ad);
    ads.reward(*ad, {"gems", 7});  // whatever the service reports, the reward is 20 coins
    EXPECT_EQ(store.read("myCoin"), 120);
    EXPECT_EQ(text("HomeCoin"), "120");
    EXPECT_EQ(text("ArcheryMenuCoin"), "120");
    // A fractional amount is logged as 20.5, yet the balance still rises by exactly 20, from 120
    // to 140.
    ads.reward(*ad, {"coins", 20.5});
    EXPECT_EQ(store.read("myCoin"), 140);
    ads.close(*ad);
    EXPECT_FALSE(rewarded().isAdRunning);
    EXPECT_FALSE(watchShown()) << "hidden again until the next advertisement loads";
    // A few frames pass so that a per-frame update that wrongly brought the button back would be
    // caught.
    frames(3);
    EXPECT_FALSE(watchShown());
    ads.loadAll();
    EXPECT_TRUE(watchShown());
    // The order matters as well as the text. The second loadAll() adds only a rewarded line, as
    // the interstitial was already loaded by the first and has not been used since.
    const std::vector<std::string> expected{
        "HandleAdLoaded event received",
        "HandleRewardedAdLoaded event received",
        "HandleRewardedAdOpening event received",
        "HandleRewardedAdRewarded event received for 7 gems",
        "HandleRewardedAdRewarded event received for 20.5 coins",
        "HandleRewardedAdClosed event received",
        "HandleRewardedAdLoaded event received",
    };
    std::vector<std::string> handles;
    // Other log lines are dropped by prefix, so unrelated messages do not upset the comparison.
    for (const auto& l : log.lines())
        if (l.rfind("Handle", 0) == 0) handles.push_back(l);
    EXPECT_EQ(handles, expected);
    EXPECT_EQ(ads.newest(Kind::Rewarded)->unitId(), "unit-r");
}

// Starts at 2147483642, five below the largest 32-bit value, where a plain addition of 20 would
// overflow. The balance must stop at 2147483647 and the label must show the same number.
TEST_F(SocialFixture, ARewardOnABalanceNearTheLimitStopsAtTheLimit) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    store.write("isAlreadyOpen", 1);
    store.write("myCoin", kMax - 5);
    open();
    ads.loadAll();
    invokeOn("AdsManager", "ShowRewardBasedAd");
    Advertisement* ad = ads.newest(Kind::Rewarded);
    ads.open(*ad);
    ads.reward(*ad, {"coins", 20});
    EXPECT_EQ(store.read("myCoin"), kMax);
    EXPECT_EQ(text("HomeCoin"), std::to_string(kMax));
    // A second reward starts exactly at the limit, where nothing can be added, and must leave the
    // balance there rather than wrap to a negative one.
    ads.reward(*ad, {"coins", 20});
    EXPECT_EQ(store.read("myCoin"), kMax);
    ads.close(*ad);
}

TEST_F(SocialFixture, APaidRewardRingsTheCoinsOnceWhenSoundIsOn) {
    // The setting doubles as the expected number of plays: 1 gives one ring, 0 gives none. It is
    // stored before open() in each round.
    for (const int soundOn : {1, 0}) {
        SCOPED_TRACE(soundOn);
        store.write("isAlreadyOpen", 1);
        store.write("isSoundOn", soundOn);
        open();
        ads.loadAll();
        invokeOn("AdsManager", "ShowRewardBasedAd");
        Advertisement* ad = ads.newest(Kind::Rewarded);
        ads.open(*ad);
        // Sounds from opening the page and showing the advertisement are cleared, so the count
        // covers the reward alone.
        audio->clearEvents();
        ads.reward(*ad, {"coins", 20});
        EXPECT_EQ(audio->playCount("coins"), soundOn);
        ads.close(*ad);
        frames(2);
        EXPECT_EQ(audio->playCount("coins"), soundOn) << "closing pays nothing more";
    }
}

// The back key waits while a rewarded advertisement is on screen; a show that fails puts nothing
// on screen, so the back key works again and the watch button returns, for the first
// advertisement and for the ones loaded after a viewing.
TEST_F(SocialFixture, TheBackKeyWaitsWhileARewardedAdvertisementRunsAndAFailedShowReleasesIt) {
    open();
    ads.loadAll();
    invokeOn("AdsManager", "ShowRewardBasedAd");
    // The show has been asked for but no open event sent, so the back key is already held from the
    // request onwards.
    back();
    EXPECT_EQ(page().whereIam, "HomePage") << "the back key did nothing";
    LogCapture log;
    ads.failShow(*ads.newest(Kind::Rewarded), "no fill");
    EXPECT_TRUE(log.contains("HandleRewardedAdFailedToShow event received with message: no fill"));
    EXPECT_FALSE(rewarded().isAdRunning);
    EXPECT_TRUE(watchShown()) << "the advertisement is still loaded and can be tried again";
    back();
    EXPECT_EQ(page().whereIam, "QuitMenu") << "the back key works again";
    // Leaves the quit question again, so the second half starts from the front page like the
    // first.
    press("quitConfirmedNo");
    EXPECT_EQ(page().whereIam, "HomePage");

    // Watched to the end, then the next one loads and fails to show.
    invokeOn("AdsManager", "ShowRewardBasedAd");
    // Closing makes the component ask for a new advertisement, and loadAll() completes that
    // request. The failure below therefore hits a later advertisement than the first one, which
    // shows that its events are handled too.
    ads.close(*ads.newest(Kind::Rewarded));
    ads.loadAll();
    invokeOn("AdsManager", "ShowRewardBasedAd");
    EXPECT_TRUE(rewarded().isAdRunning);
    ads.failShow(*ads.newest(Kind::Rewarded), "no fill");
    EXPECT_FALSE(rewarded().isAdRunning);
    EXPECT_TRUE(watchShown());

    // A show the service refuses at once (nothing loaded) does not stick either.
    ads.close(*ads.newest(Kind::Rewarded));
    // No loadAll() follows the last close, so there is nothing to show. The running flag must be
    // down as soon as the call returns, without the test sending any failure event.
    invokeOn("AdsManager", "ShowRewardBasedAd");
    EXPECT_FALSE(rewarded().isAdRunning);
    EXPECT_FALSE(watchShown()) << "nothing is loaded to watch";
}

TEST_F(SocialFixture, RewardedLoadFailuresAreNotRetried) {
    open();
    // Taken after open(), which has already asked for both advertisements, so the check below
    // counts only requests made because of the failure.
    const int loads = ads.loadRequestCount;
    LogCapture log;
    ads.failAll("offline");
    // Gives a delayed retry several frames in which to appear before the requests are counted.
    frames(5);
    EXPECT_TRUE(log.contains("HandleRewardedAdFailedToLoad event received with message: offline"));
    EXPECT_TRUE(log.contains("HandleFailedToReceiveAd event received with message: offline"));
    // The interstitial asked again at once; the rewarded one did not.
    EXPECT_EQ(ads.loadRequestCount, loads + 1);
    EXPECT_EQ(ads.newest(Kind::Interstitial)->state(), Advertisement::State::Loading);
    EXPECT_EQ(ads.newest(Kind::Rewarded)->state(), Advertisement::State::FailedToLoad);
    EXPECT_FALSE(watchShown());
}

TEST_F(SocialFixture, AnInterstitialNotLoadedShowsNothingAndLoadsForTheNextAsk) {
    open();
    EXPECT_EQ(ads.initializeCount, 2) << "both first-service components start it";
    // The baseline leaves out the requests made while the page opened, so the ask below must
    // account for exactly one more.
    const int loads = ads.loadRequestCount;
    interstitial().showInterstitialAd();
    EXPECT_TRUE(ads.shown.empty());
    EXPECT_EQ(ads.loadRequestCount, loads + 1) << "a new load started";
    ads.loadAll();
    interstitial().showInterstitialAd();
    // An assert rather than an expectation, because back() on an empty list would be undefined.
    ASSERT_EQ(ads.shown.size(), 1u);
    // Kept by pointer because closing starts another request, after which newest() returns that
    // later advertisement instead of the shown one.
    Advertisement* shownAd = ads.shown.back();
    LogCapture log;
    ads.open(*shownAd);
    ads.close(*shownAd);
    EXPECT_TRUE(log.contains("HandleAdOpened event received"));
    EXPECT_TRUE(log.contains("HandleAdClosed event received"));
    EXPECT_EQ(ads.newest(Kind::Interstitial)->state(), Advertisement::State::Loading) << "closing asks for the next";
    EXPECT_EQ(ads.newest(Kind::Interstitial)->unitId(), "unit-i");
}

TEST_F(SocialFixture, TheSecondServiceStartsWithTheGameAndShowsAtTheStoresOnlyWhenReady) {
    // The counter is static and may already have been raised by earlier tests in the same process,
    // so only the difference is checked.
    const int activations = GameServices::activations();
    open();
    EXPECT_EQ(ads.videoInitializeCount, 1);
    EXPECT_EQ(ads.videoGameId, "game-7");
    EXPECT_FALSE(ads.videoTestMode);
    EXPECT_EQ(GameServices::activations(), activations + 1);
    press("buttonArcheryMenu");
    press("Weapon_store_button");
    EXPECT_EQ(ads.videoShowCount, 0) << "nothing ready, nothing shown; the store opens anyway";
    EXPECT_EQ(page().whereIam, "ArchWeapon");
    press("back_from_weaponStore");
    for (const char* storeButton : {"Weapon_store_button", "Devil_store_button", "Theme_store_button"}) {
        // Readiness is set anew before each store, so the three visits must give three shows. The
        // total also proves that the back buttons between them show nothing.
        ads.setVideoReady(true);
        press(storeButton);
        press(std::string(storeButton) == "Weapon_store_button"  ? "back_from_weaponStore"
              : std::string(storeButton) == "Devil_store_button" ? "back_from_devilStore"
                                                                 : "back_from_themeStore");
    }
    EXPECT_EQ(ads.videoShowCount, 3);
}

TEST_F(SocialFixture, TheSocialPageOpensInItsAppOnlyWhenThatIsInstalled) {
    open();
    invokeOn("SocialManager", "button_cover_facebook");
    device->setAppInstalled(SocialSharing::kSocialAppPackage, true);
    invokeOn("SocialManager", "button_cover_facebook");
    // Another package with a different name is installed while the expected one is removed. The
    // web address must be used again, so only the expected name counts.
    device->setAppInstalled("com.facebook.katana.lite", true);
    device->setAppInstalled(SocialSharing::kSocialAppPackage, false);
    invokeOn("SocialManager", "button_cover_facebook");
    // One link for each of the three calls, in order: web with no app, the app once installed,
    // then web again.
    EXPECT_EQ(device->openedUrls(), (std::vector<std::string>{"https://social.example/tvm", "social://page/1",
                                                              "https://social.example/tvm"}));
}

TEST_F(SocialFixture, RatingFromThePromptOnceAndFromTheFrontPageEveryTime) {
    open();
    // The front page opens the store on both calls, although the first has already set isRated to
    // 1.
    invokeOn("SocialManager", "rateGameInFrontPage");
    invokeOn("SocialManager", "rateGameInFrontPage");
    EXPECT_EQ(store.read("isRated"), 1);
    EXPECT_EQ(device->openedUrls(), (std::vector<std::string>{"store://tvm", "store://tvm"}));

    // A rate prompt, as the game-over panels carry it.
    GameObject& prompt = engine.scene().createObject("RatePanel");
    auto& rate = prompt.addComponent<RateGameScript>();
    // Lets the newly added component start before its buttons are used.
    frames(1);
    rate.buttonRateNow();
    EXPECT_FALSE(prompt.activeSelf()) << "hidden either way";
    EXPECT_EQ(device->openedUrls().size(), 2u) << "already rated: the store is not opened again";
    store.write("isRated", 0);
    // The prompt hid itself on the previous tap, so it has to be shown again before the next one
    // can prove that it hides.
    prompt.setActive(true);
    rate.buttonRateNow();
    EXPECT_EQ(store.read("isRated"), 1);
    EXPECT_EQ(device->openedUrls().size(), 3u);
    prompt.setActive(true);
    // Later only hides the prompt; the stored rating stays as the previous tap left it.
    rate.buttonLater();
    EXPECT_FALSE(prompt.activeSelf());
    EXPECT_EQ(store.read("isRated"), 1);
}

TEST_F(SocialFixture, SharingTwiceReplacesTheFileWithTheNewerPicture) {
    auto backend = SdlRenderBackend::offscreen(1067, 600);
    ASSERT_NE(backend, nullptr);
    RenderSystem render(backend.get());
    render.addLayer(ui.get());
    engine.addSystem(&render);
    engine.setRendering(false);
    open();
    // Returns the file's bytes as a string, and an empty string if the file cannot be opened, so
    // the checks for non-empty pictures also catch a missing file.
    auto read = [&] {
        std::ifstream in(dir + "/cache/shared img.png", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    invokeOn("SocialManager", "button_cover_share");
    EXPECT_TRUE(device->shares().empty()) << "the picture is taken once the frame is drawn";
    frames(1);
    ASSERT_EQ(device->shares().size(), 1u);
    const auto first = read();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(device->shares()[0].imagePath, dir + "/cache/shared img.png");
    EXPECT_EQ(device->shares()[0].subject, "Awesome Game Tovin Vs Murak");
    // The link at the end is the links.storeWeb value configured in SetUp.
    EXPECT_EQ(device->shares()[0].text, "Can you beat my score! Get it on Google Play Store https://store.example/tvm");
    // Changes what is on screen, as two pictures of the same page could be identical and the
    // comparison below would prove nothing.
    press("quitButton");  // the screen now shows the quit question
    invokeOn("SocialManager", "button_cover_share");
    frames(1);
    ASSERT_EQ(device->shares().size(), 2u);
    const auto second = read();
    EXPECT_FALSE(second.empty());
    EXPECT_TRUE(first != second) << "the same file now holds the newer screen";
    // Counts the files in the cache folder, because a second picture saved under another name
    // would otherwise go unnoticed.
    std::size_t files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir + "/cache")) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
    // Done here while the local render system and backend still exist; TearDown runs after both
    // have been destroyed.
    engine.unloadScene();
    render.setBackend(nullptr);
}
