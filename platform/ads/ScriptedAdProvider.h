#pragma once
// An advertising provider for tests: loads, failures, shows, rewards and closes happen only when
// the test says so, and every request is counted.

#include <vector>

#include "platform/ads/AdProvider.h"

namespace tvm {

class ScriptedAdProvider : public AdProvider {
public:
    void initialize(std::function<void()> onComplete) override;
    void initializeVideo(const std::string& gameId, bool testMode) override;
    bool isVideoReady() const override { return videoReady_; }
    void showVideo() override;

    /// The newest live advertisement of a kind, or null.
    Advertisement* newest(Advertisement::Kind kind) const;
    /// Every live advertisement, oldest first.
    const std::vector<Advertisement*>& live() const { return live_; }
    /// Completes the load of every advertisement that is loading.
    void loadAll();
    /// Fails the load of every advertisement that is loading.
    void failAll(const std::string& message);
    /// The shown advertisement opens, as the service reports it on screen.
    void open(Advertisement& ad) { ad.deliverOpening(); }
    /// The player earned the reward.
    void reward(Advertisement& ad, AdReward r) { ad.deliverReward(r); }
    /// The shown advertisement fails to show.
    void failShow(Advertisement& ad, const std::string& message) { ad.deliverFailedToShow(message); }
    /// The player closed the advertisement.
    void close(Advertisement& ad) { ad.deliverClosed(); }
    /// Whether the second service has a video ready.
    void setVideoReady(bool ready) { videoReady_ = ready; }

    int initializeCount = 0;
    int videoInitializeCount = 0;
    std::string videoGameId;
    bool videoTestMode = true;
    int videoShowCount = 0;
    int loadRequestCount = 0;
    std::vector<Advertisement*> shown;  // show requests, in order (may dangle after destruction)

protected:
    void adCreated(Advertisement& ad) override { live_.push_back(&ad); }
    void loadRequested(Advertisement&) override { ++loadRequestCount; }
    void showRequested(Advertisement& ad) override { shown.push_back(&ad); }
    void adDestroyed(Advertisement& ad) override;

private:
    std::vector<Advertisement*> live_;
    bool videoReady_ = false;
};

}  // namespace tvm
