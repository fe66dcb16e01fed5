#pragma once
// The archer's arrow in the archery scene: it flies through devils, recording each one it kills,
// and lands on the water line or the scene's boundary. A landing ends the flight, pays the
// multi-kill and repeat bonuses (score, coins into "myCoin" at once, extra arrows) and, when no
// arrow is left, raises "Arch_highScore" if it was beaten and asks for the game over.
//
// The score lives in the text of the "TovinScore" label: every addition reads it as a decimal
// integer, adds and writes the sum back.

#include <array>

#include "archery/BonusRules.h"
#include "platform/core/Component.h"

namespace tvm {

class Archery;
class AudioSource;
class Label;
class QuitPauseGameover;

class Archery_Collision : public Component {
    TVM_COMPONENT(Archery_Collision)
public:
    /// The splash shown where the arrow meets the water ("WaterSplash").
    GameObject* water = nullptr;
    /// The template copied for each bonus paid ("BonusCoin").
    GameObject* bonusAnimObject = nullptr;
    /// The label that receives the bonus amount ("ExtraPoints", the template's second child).
    GameObject* extraPointText = nullptr;
    Label* tovinScoreText = nullptr;
    Archery* ArcheryScript = nullptr;
    /// Hidden when the last arrow lands on the boundary ("Weapons").
    GameObject* weapons = nullptr;
    QuitPauseGameover* quit_pause_script = nullptr;
    /// The last three devils killed by the flying arrow, newest first; 0 = none.
    std::array<int, 3> devilInShot{};
    /// The last devil killed by each arrow: entry 0 the flying arrow's, 1 and 2 the landed ones'.
    std::array<int, 3> consecShot{};
    /// The latest contact point, world units.
    double collX = 0;
    double collY = 0;
    AudioSource* Sound_waterSplash = nullptr;

    void awake() override;
    void start() override;
    void onCollisionEnter(const Collision& collision) override;
    void describe(nlohmann::json& out) const override;

    /// Pays both bonus rules for the landing arrow, the multi-kill bonus first.
    void BonusFunc();

    /// Adds points to the score label, reading and writing its decimal text.
    static void addToScore(Label* score, int points);

private:
    void landing();
    void endOfGame();
    void pay(const BonusRules::Bonus& bonus);

    int devilsThisArrow_ = 0;
};

}  // namespace tvm
