#pragma once
// The front page's rewarded video: its watch button shows while an advertisement is loaded, and
// a viewing watched to the end adds 20 coins, with the coin sound ("CoinSound") when sound is on.

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/Advertisement.h"
#include "platform/core/Component.h"

namespace tvm {

class Label;

class rewardedVideoAds : public Component {
    TVM_COMPONENT_UNIQUE(rewardedVideoAds)
public:
    /// Coins paid for one rewarded viewing, whatever the service reports.
    static constexpr int kRewardCoins = 20;

    std::unique_ptr<Advertisement> rewardedAd;
    std::string adUnitId;
    /// The watch button and every label showing the coins (scene data).
    GameObject* btn_watchAd = nullptr;
    std::vector<Label*> coinText;
    /// A rewarded advertisement is on screen.
    bool isAdRunning = false;

    void start() override;
    /// The watch button's operation.
    void ShowRewardBasedAd();
    void declareOperations(Operations& ops) override;
    void describe(nlohmann::json& fields) const override;

private:
    void earned(const AdReward& reward);
    void closed();
    void failedToShow();
};

}  // namespace tvm
