#pragma once
// Tovin's arrow in the local-network duel: its hits take life from Murak.

#include "lan/HostnetArrow.h"

namespace tvm {

class hostnet_tovinArrow : public HostnetArrow {
    TVM_COMPONENT_UNIQUE(hostnet_tovinArrow)
public:
    int consecutiveHit_tovin = 0;
    Label* tovinScoreText = nullptr;
    GameObject* muraklifeBar = nullptr;
    void describe(nlohmann::json& out) const override;

protected:
    DuelSide side() const override { return DuelSide::Tovin; }
    int& consecutiveHits() override { return consecutiveHit_tovin; }
    Label*& scoreText() override { return tovinScoreText; }
    GameObject*& opponentLifeBar() override { return muraklifeBar; }
};

}  // namespace tvm
