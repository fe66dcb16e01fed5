#pragma once
// One advertisement of the first advertising service: an interstitial or a rewarded video.
// The game sets the event handlers, loads it and shows it; the provider delivers the events on
// the main thread between frames. A handler may replace (and so destroy) the advertisement.

#include <functional>
#include <string>

namespace tvm {

class AdProvider;

/// A load request; the game asks for no targeting or extras.
struct AdRequest {
    /// The default request.
    static AdRequest defaultRequest() { return {}; }
};

/// What a rewarded advertisement reports the player earned.
struct AdReward {
    std::string type;
    double amount = 0;
};

class Advertisement {
public:
    enum class Kind { Interstitial, Rewarded };
    enum class State { Created, Loading, Loaded, Showing, Closed, FailedToLoad };

    Advertisement(AdProvider& provider, Kind kind, std::string unitId);
    ~Advertisement();
    Advertisement(const Advertisement&) = delete;
    Advertisement& operator=(const Advertisement&) = delete;

    std::function<void()> onAdLoaded;
    std::function<void(const std::string&)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void(const std::string&)> onAdFailedToShow;
    std::function<void(const AdReward&)> onUserEarnedReward;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;

    /// Starts loading; the provider answers with onAdLoaded or onAdFailedToLoad.
    void load(const AdRequest& request);
    /// Whether it is loaded and not yet shown.
    bool isLoaded() const { return state_ == State::Loaded; }
    /// Shows it when loaded; a rewarded one that is not loaded answers onAdFailedToShow.
    void show();

    Kind kind() const { return kind_; }
    const std::string& unitId() const { return unitId_; }
    State state() const { return state_; }

    // Called by providers; each updates the state, then runs the handler last.
    void deliverLoaded();
    void deliverFailedToLoad(const std::string& message);
    void deliverOpening();
    void deliverFailedToShow(const std::string& message);
    void deliverReward(const AdReward& reward);
    void deliverClosed();
    void deliverLeavingApplication();

private:
    AdProvider& provider_;
    Kind kind_;
    std::string unitId_;
    State state_ = State::Created;
};

}  // namespace tvm
