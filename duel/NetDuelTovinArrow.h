#pragma once
// Tovin's arrow in a networked duel: its hits take life from Murak.

#include "duel/NetDuelArrow.h"

namespace tvm {

class NetDuelTovinArrow : public NetDuelArrow {
public:
    int consecutiveHit_tovin = 0;
    Label* tovinScoreText = nullptr;
    GameObject* muraklifeBar = nullptr;
    void describe(nlohmann::json& out) const override;

protected:
    NetDuelTovinArrow() = default;

    DuelSide side() const override { return DuelSide::Tovin; }
    int& consecutiveHits() override { return consecutiveHit_tovin; }
    Label*& scoreText() override { return tovinScoreText; }
    GameObject*& opponentLifeBar() override { return muraklifeBar; }
};

}  // namespace tvm
