/*
 * Requests a full-screen advertisement at start, after each close and after a failed load, and
 * shows it only on demand. Each request replaces the held object, wires its handlers and then
 * loads it. The flags requesting_ and retryPending_ link the failure handler to update, which
 * sends the postponed request.
 */
#include "social/interstitialAds.h"

#include <nlohmann/json.hpp>

#include "platform/ads/AdProvider.h"
#include "platform/core/Configuration.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "social/AdServices.h"

namespace tvm {

void interstitialAds::start() {
    AdServices::provider(engine()).initialize([] {});
    RequestInterstitial();
}

void interstitialAds::update() {
    if (!retryPending_) return;
    // Cleared before the request, because a load that fails inside the call sets it again;
    // clearing it afterwards would lose that retry.
    retryPending_ = false;
    RequestInterstitial();
}

void interstitialAds::RequestInterstitial() {
    const std::string unitId = AdServices::configuration(engine()).text("ads.interstitialUnitId");
    interstitial = AdServices::provider(engine()).createInterstitial(unitId);
    interstitial->onAdLoaded = [] { Log::debug("HandleAdLoaded event received"); };
    interstitial->onAdFailedToLoad = [this](const std::string& message) {
        Log::debug("HandleFailedToReceiveAd event received with message: " + message);
        // Ask again at once; a service that answers inside the load call gets its retry next
        // frame, so that a failing service cannot recurse without end.
        if (requesting_)
            retryPending_ = true;
        else
            RequestInterstitial();
    };
    interstitial->onAdOpening = [] { Log::debug("HandleAdOpened event received"); };
    interstitial->onAdClosed = [this] {
        Log::debug("HandleAdClosed event received");
        RequestInterstitial();
    };
    interstitial->onAdLeavingApplication = [] { Log::debug("HandleAdLeavingApplication event received"); };
    // Brackets the load call alone, with the handlers already in place, so that the failure
    // handler can tell an answer given inside load from a later one.
    requesting_ = true;
    interstitial->load(AdRequest::defaultRequest());
    requesting_ = false;
}

void interstitialAds::showInterstitialAd() {
    if (interstitial && interstitial->isLoaded())
        interstitial->show();
    else
        RequestInterstitial();
}

void interstitialAds::describe(nlohmann::json& fields) const {
    fields["loaded"] = interstitial && interstitial->isLoaded();
}

}  // namespace tvm
