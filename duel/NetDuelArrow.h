#pragma once
// An arrow of a networked duel. On the phone that owns its archer, its own physics tells where it
// lands: the hit is counted and the landing forwarded. On the other phone it flies the same shot
// again and lands when it reaches the point the owner reported, with the same effects and the
// received points and score. Tovin's and Murak's arrows are mirror images.

#include "duel/DuelArrowBase.h"
#include "duel/DuelSide.h"

namespace tvm {

class Label;
class NetDuelConnection;
class NetDuelPause;
class NetDuelPowerArrows;
class NetDuelVariables;

class NetDuelArrow : public DuelArrowBase {
public:
    NetDuelPowerArrows* powerArrowScript = nullptr;
    NetDuelPause* quit_pause_script = nullptr;
    NetDuelVariables* variableScript = nullptr;
    NetDuelConnection* connection = nullptr;

    void awake() override;
    void start() override;
    void update() override;
    void onCollisionEnter(const Collision& collision) override;

protected:
    NetDuelArrow() = default;
    NetDuelArrow(const NetDuelArrow&) = default;

    virtual DuelSide side() const = 0;
    virtual int& consecutiveHits() = 0;
    virtual Label*& scoreText() = 0;
    virtual GameObject*& opponentLifeBar() = 0;

private:
    bool ownsArcher() const;
    bool archersTurn() const;
    int arrowType() const;
    std::string struckArcher() const;
    int& points();
    int& score();
};

}  // namespace tvm
