#pragma once
// The advertising services behind one interface: the first service (interstitial and rewarded
// advertisements) and the second one (a video shown when ready). A provider is chosen by a
// setting: the house provider, none, or a scripted one for tests.

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/Advertisement.h"

namespace tvm {

class AdProvider {
public:
    virtual ~AdProvider() = default;

    /// First service: starts it; onComplete runs once it is ready.
    virtual void initialize(std::function<void()> onComplete) = 0;
    /// First service: a new interstitial for an ad unit.
    std::unique_ptr<Advertisement> createInterstitial(const std::string& unitId) {
        return std::make_unique<Advertisement>(*this, Advertisement::Kind::Interstitial, unitId);
    }
    /// First service: a new rewarded advertisement for an ad unit.
    std::unique_ptr<Advertisement> createRewarded(const std::string& unitId) {
        return std::make_unique<Advertisement>(*this, Advertisement::Kind::Rewarded, unitId);
    }

    /// Second service: starts it with the game's id.
    virtual void initializeVideo(const std::string& gameId, bool testMode) = 0;
    /// Second service: whether a video is ready to show.
    virtual bool isVideoReady() const = 0;
    /// Second service: shows the ready video (nothing when none is ready).
    virtual void showVideo() = 0;

    /// The state that outlives a scene (what is loaded, the provider's clock), for a replay to
    /// start from; empty when there is none.
    virtual std::string carriedState() const { return {}; }
    /// Takes back a state carriedState() gave; false when it is not one this provider can take.
    virtual bool restoreCarriedState(const std::string& state) { return state.empty(); }

protected:
    friend class Advertisement;
    /// An advertisement was created.
    virtual void adCreated(Advertisement&) {}
    /// The game asked to load the advertisement.
    virtual void loadRequested(Advertisement& ad) = 0;
    /// The game asked to show the loaded advertisement.
    virtual void showRequested(Advertisement& ad) = 0;
    /// The advertisement is being destroyed: no event may reach it any more.
    virtual void adDestroyed(Advertisement& ad) = 0;
};

}  // namespace tvm
