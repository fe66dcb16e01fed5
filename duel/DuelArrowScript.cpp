#include "duel/DuelArrowScript.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "duel/HitFlinch.h"
#include "duel/QuitAndPause.h"
#include "duel/ScorePop.h"
#include "duel/TovinVsMurak.h"
#include "duel/WindRules.h"
#include "duel/powerArrowButtons.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/TextRenderer.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Label.h"

namespace tvm {
namespace {

void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

AudioSource* soundOf(Scene& scene, const char* name) {
    GameObject* o = scene.find(name);
    return o ? o->getComponent<AudioSource>() : nullptr;
}

void setText(GameObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->getComponent<TextRenderer>()) t->setText(text);
    if (auto* l = o->getComponent<Label>()) l->setText(text);
}

}  // namespace

void DuelArrowScript::awake() {
    blood = scene().find("Blood");
    water = scene().find("WaterSplash");
    stone = scene().find("StoneDust");
    hitPointText = scene().find("HitPoint");
    extraPointText = scene().find("ExtraPoints");
    GameObject* label = scene().find(side() == DuelSide::Tovin ? "TovinScore" : "MurakScore");
    scoreText() = label ? label->getComponent<Label>() : nullptr;
    TovinVsMurakScript = scene().findComponent<TovinVsMurak>();
    powerArrowScript = scene().findComponent<powerArrowButtons>();
}

void DuelArrowScript::start() {
    for (GameObject* o : {blood, water, stone, hitPointText, extraPointText}) show(o, false);
    opponentLifeBar() = scene().find(side() == DuelSide::Tovin ? "lifebar_murak" : "lifebar_tovin");
    windBar = scene().find("windbar");
    windDirectionIndicator = scene().find("winddirection");
    drawWind();
    consecutiveHits() = 0;
    score() = 0;
    quit_pause_script = scene().findComponent<QuitAndPause>();
    Sound_waterSplash = soundOf(scene(), "WaterSplashSound");
    Sound_gameOver = soundOf(scene(), "GameOverSound");
    Sound_hit = soundOf(scene(), "HitSound");
    Sound_stoneHit = soundOf(scene(), "StoneHitSound");
    Sound_victory = soundOf(scene(), "VictorySound");
}

void DuelArrowScript::drawWind() {
    const int w = WindRules::draw(engine().settings().read("isWindOn") == 1, engine().random());
    currentWind = w;
    if (TovinVsMurakScript) TovinVsMurakScript->wind = w;
    if (windBar) windBar->transform().setLocalScale(WindRules::barScale(w));
    if (windDirectionIndicator) windDirectionIndicator->transform().setLocalScale(WindRules::markScale(w));
}

void DuelArrowScript::playIfSoundOn(AudioSource* sound) {
    if (sound && engine().settings().read("isSoundOn") == 1) sound->play();
}

void DuelArrowScript::showAt(GameObject* effect, double x, double y) {
    if (!effect) return;
    const float z = effect->transform().position().z;
    effect->transform().setPosition({float(x), float(y), z});
    effect->setActive(true);
}

void DuelArrowScript::restartPop(GameObject* label, double posY) {
    if (!label) return;
    if (auto* pop = label->getComponent<ScorePop>()) {
        pop->myScoreY = 0;
        pop->alphaValue = 1;
        pop->posY = posY;
    }
}

void DuelArrowScript::onCollisionEnter(const Collision& collision) {
    // The release sets turn to 0; only the first contact after it counts.
    if (!TovinVsMurakScript || TovinVsMurakScript->turn != 0) return;
    TovinVsMurakScript->turn = 1;

    const Vec3 here = transform().position();
    const Vec2 point = collision.hasPoint ? collision.point : here.xy();
    collX = point.x;
    collY = point.y;
    const std::string& tag = collision.other ? collision.other->tag() : std::string();

    if (tag == "Body")
        hitBody();
    else
        consecutiveHits() = 0;
    if (tag == "WaterLine") {
        playIfSoundOn(Sound_waterSplash);
        showAt(water, collX, collY);
    }
    if (tag == "Stone") {
        playIfSoundOn(Sound_stoneHit);
        showAt(stone, collX, collY);
    }

    TovinVsMurakScript->isCollide = true;
    if (powerArrowScript) powerArrowScript->isClicked = false;
    drawWind();

    if (points() >= HitRules::kLifePoints) {
        if (quit_pause_script) {
            quit_pause_script->whoWin = side() == DuelSide::Tovin ? "Player1 win" : "Player2 win";
            // The winning hit holds for a moment (blood, flinch, the bar draining) before the panel.
            quit_pause_script->gameoverAfterHold();
        }
        gameObject().setActive(false);
        // A player's win sounds the victory tune; the computer's win the game-over tune.
        const bool computerWon = side() == DuelSide::Murak && TovinVsMurakScript && !TovinVsMurakScript->isDoublePlayer;
        playIfSoundOn(computerWon || !Sound_victory ? Sound_gameOver : Sound_victory);
    }
}

void DuelArrowScript::hitBody() {
    showAt(blood, collX, collY);
    playIfSoundOn(Sound_hit);
    if (GameObject* struck = scene().find(side() == DuelSide::Tovin ? "Murak" : "Tovin"))
        if (auto* f = struck->getComponent<HitFlinch>()) f->flinch();

    int type = 0;
    if (powerArrowScript)
        type = side() == DuelSide::Tovin ? powerArrowScript->tovinArrowType : powerArrowScript->murakArrowType;
    points() += HitRules::lifePointsTaken(type);
    const int value = HitRules::hitValue(type);
    score() += value;
    setText(hitPointText, std::to_string(value));

    if (GameObject* bar = opponentLifeBar()) {
        const Vec3 s = bar->transform().localScale();
        bar->transform().setLocalScale({float(HitRules::lifeBarScale(points())), s.y, s.z});
    }

    consecutiveHits() += 1;
    if (consecutiveHits() >= 2) {
        const int index = std::min(consecutiveHits() - 2, int(bonusPoint.size()) - 1);
        const int bonus = bonusPoint[std::size_t(index)];
        score() += bonus;
        if (extraPointText) {
            restartPop(extraPointText, 0);
            setText(extraPointText, std::to_string(bonus));
            extraPointText->transform().setPosition({0, 0, 0});
            extraPointText->setActive(true);
        }
    }
    if (scoreText()) scoreText()->setText(std::to_string(score()));

    if (hitPointText) {
        restartPop(hitPointText, collY);
        showAt(hitPointText, collX, collY);
    }
}

void DuelArrowScript::describeShared(nlohmann::json& out) const {
    out["bonusPoint"] = bonusPoint;
    out["currentWind"] = currentWind;
    out["collX"] = collX;
    out["collY"] = collY;
}

}  // namespace tvm
