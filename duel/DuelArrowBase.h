#pragma once
// What an arrow shows when it lands, in every duel: on a body the blood, the hit sound, the hit
// and streak-bonus pop-ups, the opponent's shorter life bar and the new score; in the water a
// splash, on a stone dust. The local duel's arrows and the networked ones derive from it.

#include <array>
#include <string>

#include "duel/HitRules.h"
#include "platform/core/Component.h"

namespace tvm {

class AudioSource;
class Label;

class DuelArrowBase : public Component {
public:
    /// Effects and pop-up labels, shared by both arrows ("Blood", "WaterSplash", "StoneDust",
    /// "HitPoint", "ExtraPoints").
    GameObject* blood = nullptr;
    GameObject* water = nullptr;
    GameObject* stone = nullptr;
    GameObject* hitPointText = nullptr;
    GameObject* extraPointText = nullptr;
    /// Bonus for the 2nd, 3rd, ... body hit in a row.
    std::array<int, 10> bonusPoint = HitRules::kBonusPoint;
    /// Where the shot's contact was, world units.
    double collX = 0;
    double collY = 0;
    AudioSource* Sound_waterSplash = nullptr;
    AudioSource* Sound_hit = nullptr;
    AudioSource* Sound_stoneHit = nullptr;

protected:
    DuelArrowBase() = default;
    DuelArrowBase(const DuelArrowBase&) = default;

    /// Finds the effects and pop-ups.
    void findEffects();
    /// Hides them and finds the sounds.
    void prepareEffects();
    /// A body hit at (x, y) with the power-arrow type: blood, sound, the struck archer's flinch
    /// (the root object of that name), the hit's value at the point,
    /// the streak's bonus, the opponent's life bar and the score label. With `count`, the hit's
    /// life points, value and bonus are added to points and score; without, points and score
    /// already hold them (a hit the other phone reported). Returns the hit's value.
    int bodyHit(int type, int& points, int& score, int& streak, Label* scoreLabel, GameObject* lifeBar, bool count,
                double x, double y, const std::string& struckArcher);
    /// The splash ("WaterLine") or dust ("Stone") at (x, y), with its sound; nothing for other tags.
    void groundEffect(const std::string& tag, double x, double y);
    /// Plays a sound (the sound switch decides whether it is heard).
    void playIfSoundOn(AudioSource* sound);
    /// Writes the fields shared by every arrow.
    void describeEffects(nlohmann::json& out) const;

private:
    void showAt(GameObject* effect, double x, double y);
};

}  // namespace tvm
