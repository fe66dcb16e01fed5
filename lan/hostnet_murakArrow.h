#pragma once
// Murak's arrow in the local-network duel: its hits take life from Tovin.

#include "lan/HostnetArrow.h"

namespace tvm {

class hostnet_murakArrow : public HostnetArrow {
    TVM_COMPONENT_UNIQUE(hostnet_murakArrow)
public:
    int consecutiveHit_murak = 0;
    Label* murakScoreText = nullptr;
    GameObject* tovinlifeBar = nullptr;
    void describe(nlohmann::json& out) const override;

protected:
    DuelSide side() const override { return DuelSide::Murak; }
    int& consecutiveHits() override { return consecutiveHit_murak; }
    Label*& scoreText() override { return murakScoreText; }
    GameObject*& opponentLifeBar() override { return tovinlifeBar; }
};

}  // namespace tvm
