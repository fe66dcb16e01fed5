#pragma once
// Murak's arrow in a networked duel: its hits take life from Tovin.

#include "duel/NetDuelArrow.h"

namespace tvm {

class NetDuelMurakArrow : public NetDuelArrow {
public:
    int consecutiveHit_murak = 0;
    Label* murakScoreText = nullptr;
    GameObject* tovinlifeBar = nullptr;
    void describe(nlohmann::json& out) const override;

protected:
    NetDuelMurakArrow() = default;

    DuelSide side() const override { return DuelSide::Murak; }
    int& consecutiveHits() override { return consecutiveHit_murak; }
    Label*& scoreText() override { return murakScoreText; }
    GameObject*& opponentLifeBar() override { return tovinlifeBar; }
};

}  // namespace tvm
