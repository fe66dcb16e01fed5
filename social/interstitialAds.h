#pragma once
// Keeps an interstitial advertisement of the first service loading or loaded, and shows it when
// asked (the duel's and archery's pause buttons, the network screens' quit questions).

#include <memory>

#include "platform/ads/Advertisement.h"
#include "platform/core/Component.h"

namespace tvm {

class interstitialAds : public Component {
    TVM_COMPONENT_UNIQUE(interstitialAds)
public:
    /// The current advertisement; replaced by a new one at every request.
    std::unique_ptr<Advertisement> interstitial;

    void start() override;
    void update() override;
    /// Shows the interstitial if it is loaded; otherwise asks for a new one (nothing is shown).
    void showInterstitialAd();
    void describe(nlohmann::json& fields) const override;

private:
    void RequestInterstitial();
    bool requesting_ = false;     // inside our own load call
    bool retryPending_ = false;   // a failure arrived during it: ask again next frame
};

}  // namespace tvm
