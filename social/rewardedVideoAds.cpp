/*
 * Holds one rewarded advertisement at a time and turns its events into the watch button's state,
 * the coin balance and isAdRunning. A load shows the button, a press hides it and starts the show,
 * and closing puts a new advertisement in place and loads it, so the cycle repeats. Coins are paid
 * on the reward event, not on closing, so a viewing that ends without that event pays nothing.
 * Handlers are attached before load(), so that an answer arriving during the call is not lost.
 */
#include "social/rewardedVideoAds.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/ads/AdProvider.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Configuration.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Label.h"
#include "social/AdServices.h"

namespace tvm {
namespace {

std::string decimal(double v) {
    // Whole numbers print without a fraction: 20.0 gives "20", while 2.5 goes through JSON and
    // gives "2.5". The finite test and the 1e15 bound keep the cast within the range of long long;
    // NaN and infinity come out as "null".
    if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    nlohmann::json j = v;
    return j.dump();
}

}  // namespace

void rewardedVideoAds::start() {
    // Hidden until a load is reported, so the player cannot press it with nothing to show.
    if (btn_watchAd) btn_watchAd->setActive(false);
    const std::string coins = std::to_string(engine().settings().read("myCoin"));
    for (Label* l : coinText)
        if (l) l->setText(coins);
    AdProvider& ads = AdServices::provider(engine());
    ads.initialize([] {});
    adUnitId = AdServices::configuration(engine()).text("ads.rewardedUnitId");
    rewardedAd = ads.createRewarded(adUnitId);
    rewardedAd->onAdLoaded = [this] {
        if (btn_watchAd) btn_watchAd->setActive(true);
        Log::debug("HandleRewardedAdLoaded event received");
    };
    rewardedAd->onAdFailedToLoad = [](const std::string& message) {
        Log::debug("HandleRewardedAdFailedToLoad event received with message: " + message);
    };
    rewardedAd->onAdOpening = [] { Log::debug("HandleRewardedAdOpening event received"); };
    rewardedAd->onAdFailedToShow = [this](const std::string& message) {
        Log::debug("HandleRewardedAdFailedToShow event received with message: " + message);
        failedToShow();
    };
    rewardedAd->onUserEarnedReward = [this](const AdReward& r) { earned(r); };
    rewardedAd->onAdClosed = [this] { closed(); };
    rewardedAd->load(AdRequest::defaultRequest());
}

void rewardedVideoAds::ShowRewardBasedAd() {
    // The pointer is null until start() has created the first advertisement.
    if (!rewardedAd) return;
    // Marked running before the show, which may answer at once that it failed.
    if (btn_watchAd) btn_watchAd->setActive(false);
    isAdRunning = true;
    rewardedAd->show();
}

void rewardedVideoAds::failedToShow() {
    // Nothing is on screen: the back key works again, and the button returns while the
    // advertisement can still be shown.
    isAdRunning = false;
    if (btn_watchAd) btn_watchAd->setActive(rewardedAd && rewardedAd->isLoaded());
}

void rewardedVideoAds::earned(const AdReward& reward) {
    SettingsStore& store = engine().settings();
    // A balance of 130 becomes 150 whatever amount the event carries, since reward is used only in
    // the log line. The labels take the total returned here.
    const std::int32_t coins = store.addSaturating("myCoin", kRewardCoins);
    for (Label* l : coinText)
        if (l) l->setText(std::to_string(coins));
    // The coins are already stored by now, so a scene without this object only loses the sound.
    if (GameObject* sound = scene().find("CoinSound"))
        if (auto* s = sound->getComponent<AudioSource>()) s->play();
    Log::debug("HandleRewardedAdRewarded event received for " + decimal(reward.amount) + " " + reward.type);
}

void rewardedVideoAds::closed() {
    isAdRunning = false;
    // The next advertisement listens only for its load, its reward and its close, and for a
    // failed show, which must not leave the screen waiting for an advertisement never shown.
    rewardedAd = AdServices::provider(engine()).createRewarded(adUnitId);
    rewardedAd->onAdLoaded = [this] {
        if (btn_watchAd) btn_watchAd->setActive(true);
        Log::debug("HandleRewardedAdLoaded event received");
    };
    rewardedAd->onUserEarnedReward = [this](const AdReward& r) { earned(r); };
    // The replacement gets the same close handler, which is what keeps the cycle going after every
    // viewing.
    rewardedAd->onAdClosed = [this] { closed(); };
    rewardedAd->onAdFailedToShow = [this](const std::string&) { failedToShow(); };
    rewardedAd->load(AdRequest::defaultRequest());
    Log::debug("HandleRewardedAdClosed event received");
}

void rewardedVideoAds::declareOperations(Operations& ops) {
    ops.add("ShowRewardBasedAd", [this] { ShowRewardBasedAd(); });
}

void rewardedVideoAds::describe(nlohmann::json& fields) const {
    fields["adUnitId"] = adUnitId;
    fields["isAdRunning"] = isAdRunning;
    fields["loaded"] = rewardedAd && rewardedAd->isLoaded();
}

}  // namespace tvm
