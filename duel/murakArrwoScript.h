#pragma once
// The behaviour on "murakarrow": Murak's hits take life from Tovin and add to Murak's score.

#include "duel/DuelArrowScript.h"

namespace tvm {

class murakArrwoScript : public DuelArrowScript {
    TVM_COMPONENT(murakArrwoScript)
public:
    /// Murak's body hits in a row (0 after any shot that hits no body).
    int consecutiveHit_murak = 0;
    /// Murak's score, shown in "MurakScore".
    int murakScore = 0;
    Label* murakScoreText = nullptr;
    /// Life points taken from Tovin; 10 ends the duel.
    int murakPoint = 0;
    /// Tovin's life bar "lifebar_tovin".
    GameObject* tovinlifeBar = nullptr;

    void describe(nlohmann::json& out) const override;

protected:
    DuelSide side() const override { return DuelSide::Murak; }
    int& consecutiveHits() override { return consecutiveHit_murak; }
    int& score() override { return murakScore; }
    int& points() override { return murakPoint; }
    Label*& scoreText() override { return murakScoreText; }
    GameObject*& opponentLifeBar() override { return tovinlifeBar; }
};

}  // namespace tvm
