/*
 * Turns an arrow's landing into what the player sees and hears, and into score and life.
 * findEffects looks up the shared effect objects by name, and prepareEffects hides them and
 * fetches the sounds. After that, bodyHit handles a struck archer and groundEffect a struck
 * surface, both placing effects through showAt. The same few objects serve every hit, so a new hit
 * moves and restarts them instead of creating more. Missing labels, bars and sounds are skipped,
 * so scoring works without them.
 */
#include "duel/DuelArrowBase.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "duel/DuelStage.h"
#include "duel/HitFlinch.h"
#include "duel/HitImpact.h"
#include "duel/ScorePop.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/TextRenderer.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Label.h"

namespace tvm {
namespace {

// How far the hit number is drawn beside the point struck, world units.
constexpr float kPopAside = 1.1f;

AudioSource* soundOf(Scene& scene, const char* name) {
    GameObject* o = scene.find(name);
    return o ? o->getComponent<AudioSource>() : nullptr;
}

void setText(GameObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->getComponent<TextRenderer>()) t->setText(text);
    if (auto* l = o->getComponent<Label>()) l->setText(text);
}

// Rewinds a label's pop to its start at height posY, since the label is reused and still holds the
// state its last showing left.
void restartPop(GameObject* label, double posY) {
    if (!label) return;
    if (auto* pop = label->getComponent<ScorePop>()) {
        pop->myScoreY = 0;
        pop->alphaValue = 1;
        pop->posY = posY;
    }
}

}  // namespace

void DuelArrowBase::findEffects() {
    blood = required(DuelStage::Names::kBlood);
    water = required(DuelStage::Names::kWaterSplash);
    stone = required(DuelStage::Names::kStoneDust);
    hitPointText = required(DuelStage::Names::kHitPoint);
    extraPointText = required(DuelStage::Names::kExtraPoints);
}

void DuelArrowBase::prepareEffects() {
    for (GameObject* o : {blood, water, stone, hitPointText, extraPointText})
        if (o) o->setActive(false);
    Sound_waterSplash = soundOf(scene(), "WaterSplashSound");
    Sound_hit = soundOf(scene(), "HitSound");
    Sound_stoneHit = soundOf(scene(), "StoneHitSound");
}

void DuelArrowBase::playIfSoundOn(AudioSource* sound) {
    if (sound) sound->play();
}

// Keeps the effect's own z, so moving it to the hit does not change its depth.
void DuelArrowBase::showAt(GameObject* effect, double x, double y) {
    if (!effect) return;
    const float z = effect->transform().position().z;
    effect->transform().setPosition({float(x), float(y), z});
    effect->setActive(true);
}

// Adds the hit to the caller's points, score and streak, which are references, and returns the
// hit's value without any bonus. With count false, points and score stay as they are, but the
// streak still grows and the effects and numbers still show.
int DuelArrowBase::bodyHit(int type, int& points, int& score, int& streak, Label* scoreLabel, GameObject* lifeBar,
                           bool count, double x, double y, const std::string& struckArcher) {
    showAt(blood, x, y);
    playIfSoundOn(Sound_hit);
    if (GameObject* struck = scene().find(struckArcher))
        if (auto* f = struck->getComponent<HitFlinch>()) f->flinch();
    const int value = HitRules::hitValue(type);
    if (count) {
        points += HitRules::lifePointsTaken(type);
        score = HitRules::addScore(score, value);
    }
    setText(hitPointText, std::to_string(value));
    if (lifeBar) {
        const Vec3 s = lifeBar->transform().localScale();
        lifeBar->transform().setLocalScale({float(HitRules::lifeBarScale(points)), s.y, s.z});
    }
    streak += 1;
    if (streak >= 2) {
        // The bonus starts at the second hit in a row: streak 2 reads entry 0, streak 3 entry 1,
        // and longer streaks stay on the last entry.
        const int index = std::min(streak - 2, int(bonusPoint.size()) - 1);
        const int bonus = bonusPoint[std::size_t(index)];
        if (count) score = HitRules::addScore(score, bonus);
        if (extraPointText) {
            restartPop(extraPointText, 0);
            setText(extraPointText, std::to_string(bonus));
            extraPointText->transform().setPosition({0, 0, 0});
            extraPointText->setActive(true);
        }
    }
    // Written after the bonus, so the label shows the full total.
    if (scoreLabel) scoreLabel->setText(std::to_string(score));
    if (hitPointText) {
        restartPop(hitPointText, y);
        showAt(hitPointText, x, y);
        // Drawn beside the struck archer, on the field's side, so that it never hides him.
        if (auto* t = hitPointText->getComponent<TextRenderer>()) t->setOffset({x < 0 ? kPopAside : -kPopAside, 0.3f});
    }
    // A type above 0 strikes with 1.6 times the strength of type 0.
    if (auto* impact = scene().findComponent<HitImpact>())
        impact->strike({float(x), float(y), 0}, type > 0 ? 1.6f : 1.f);
    return value;
}

// Tags other than these two have no effect.
void DuelArrowBase::groundEffect(const std::string& tag, double x, double y) {
    if (tag == "WaterLine") {
        playIfSoundOn(Sound_waterSplash);
        showAt(water, x, y);
    }
    if (tag == "Stone") {
        playIfSoundOn(Sound_stoneHit);
        showAt(stone, x, y);
    }
}

void DuelArrowBase::describeEffects(nlohmann::json& out) const {
    out["bonusPoint"] = bonusPoint;
    out["collX"] = collX;
    out["collY"] = collY;
}

}  // namespace tvm
