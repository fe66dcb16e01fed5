/*
 * Keeps one advertisement's state and passes work both ways: load and show go to the provider as
 * requests, and the provider answers through the deliver methods, which run the game's handlers.
 * The provider is held by reference and told of the object's creation and destruction, so it must
 * outlive it.
 */
#include "platform/ads/Advertisement.h"

#include "platform/ads/AdProvider.h"

namespace tvm {

Advertisement::Advertisement(AdProvider& provider, Kind kind, std::string unitId)
    : provider_(provider), kind_(kind), unitId_(std::move(unitId)) {
    provider_.adCreated(*this);
}

Advertisement::~Advertisement() { provider_.adDestroyed(*this); }

void Advertisement::load(const AdRequest&) {
    // Set before the request, so that a provider answering from inside loadRequested does not have
    // its result overwritten.
    state_ = State::Loading;
    provider_.loadRequested(*this);
}

void Advertisement::show() {
    if (state_ == State::Loaded) {
        provider_.showRequested(*this);
    } else if (kind_ == Kind::Rewarded) {
        deliverFailedToShow("The advertisement is not loaded");
    }
}

// Each delivery takes its handler out first: the handler may destroy this advertisement.
void Advertisement::deliverLoaded() {
    state_ = State::Loaded;
    if (auto h = onAdLoaded) h();
}

void Advertisement::deliverFailedToLoad(const std::string& message) {
    state_ = State::FailedToLoad;
    if (auto h = onAdFailedToLoad) h(message);
}

void Advertisement::deliverOpening() {
    state_ = State::Showing;
    if (auto h = onAdOpening) h();
}

void Advertisement::deliverFailedToShow(const std::string& message) {
    // The state is left alone, so an advertisement refused while Loaded can be shown again.
    if (auto h = onAdFailedToShow) h(message);
}

void Advertisement::deliverReward(const AdReward& reward) {
    if (auto h = onUserEarnedReward) h(reward);
}

void Advertisement::deliverClosed() {
    state_ = State::Closed;
    if (auto h = onAdClosed) h();
}

void Advertisement::deliverLeavingApplication() {
    if (auto h = onAdLeavingApplication) h();
}

}  // namespace tvm
