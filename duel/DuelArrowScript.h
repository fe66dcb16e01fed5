#pragma once
// What one archer's arrow does at its first contact in a shot: by the other collider's tag, a hit
// on a body (life, score, bonus, blood, pop-ups), a splash in the water or dust off a stone; then
// the end of the shot, a new wind, and the winner at ten points. Tovin's and Murak's arrows are
// mirror images and differ only in which score and life bar they change.

#include "duel/DuelArrowBase.h"
#include "duel/DuelSide.h"

namespace tvm {

class AudioSource;
class Label;
class QuitAndPause;
class TovinVsMurak;
class powerArrowButtons;

class DuelArrowScript : public DuelArrowBase {
public:
    /// The wind display and the wind this arrow drew last.
    GameObject* windBar = nullptr;
    GameObject* windDirectionIndicator = nullptr;
    int currentWind = 0;
    TovinVsMurak* TovinVsMurakScript = nullptr;
    powerArrowButtons* powerArrowScript = nullptr;
    QuitAndPause* quit_pause_script = nullptr;
    AudioSource* Sound_gameOver = nullptr;
    /// "VictorySound": a player's win (the computer's win sounds Sound_gameOver).
    AudioSource* Sound_victory = nullptr;

    void awake() override;
    void start() override;
    void onCollisionEnter(const Collision& collision) override;

    /// Draws a new wind (-8..7 with wind on, else 0) and shows it on the wind bar and mark.
    void drawWind();

protected:
    DuelArrowScript() = default;
    DuelArrowScript(const DuelArrowScript&) = default;

    /// Which archer shot this arrow.
    virtual DuelSide side() const = 0;
    /// This archer's body hits in a row, score and life points taken from the opponent.
    virtual int& consecutiveHits() = 0;
    virtual int& score() = 0;
    virtual int& points() = 0;
    /// This archer's score label, and the name of the opponent's life bar.
    virtual Label*& scoreText() = 0;
    virtual GameObject*& opponentLifeBar() = 0;
    /// Writes the fields both arrows share.
    void describeShared(nlohmann::json& out) const;
};

}  // namespace tvm
