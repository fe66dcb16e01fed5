#pragma once
// The behaviour on "tovinarrow": Tovin's hits take life from Murak and add to Tovin's score.

#include "duel/DuelArrowScript.h"

namespace tvm {

class tovinArrowScript : public DuelArrowScript {
    TVM_COMPONENT(tovinArrowScript)
public:
    /// Tovin's body hits in a row (0 after any shot that hits no body).
    int consecutiveHit_tovin = 0;
    /// Tovin's score, shown in "TovinScore".
    int tovinScore = 0;
    Label* tovinScoreText = nullptr;
    /// Life points taken from Murak; 10 ends the duel.
    int tovinPoint = 0;
    /// Murak's life bar "lifebar_murak".
    GameObject* muraklifeBar = nullptr;

    void describe(nlohmann::json& out) const override;

protected:
    DuelSide side() const override { return DuelSide::Tovin; }
    int& consecutiveHits() override { return consecutiveHit_tovin; }
    int& score() override { return tovinScore; }
    int& points() override { return tovinPoint; }
    Label*& scoreText() override { return tovinScoreText; }
    GameObject*& opponentLifeBar() override { return muraklifeBar; }
};

}  // namespace tvm
