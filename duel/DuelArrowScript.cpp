/*
 * Settles a shot at the arrow's first contact: awards a body hit or ends the streak, shows the
 * landing, marks the shot as landed, draws the next wind and ends the duel once enough points are
 * taken. The turn field of the shared TovinVsMurak object is the gate, 0 while a contact may count
 * and 1 once one has. The archer's numbers are reached through virtual accessors that return
 * references, so the same steps serve either side.
 */
#include "duel/DuelArrowScript.h"

#include <nlohmann/json.hpp>
#include <string>

#include "duel/DuelStage.h"
#include "duel/QuitAndPause.h"
#include "duel/TovinVsMurak.h"
#include "duel/WindRules.h"
#include "duel/powerArrowButtons.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Label.h"

namespace tvm {

void DuelArrowScript::awake() {
    findEffects();
    GameObject* label = required((side() == DuelSide::Tovin ? DuelStage::Names::kTovinScore : DuelStage::Names::kMurakScore));
    scoreText() = label ? label->getComponent<Label>() : nullptr;
    TovinVsMurakScript = requiredComponent<TovinVsMurak>("TovinVsMurak");
    powerArrowScript = requiredComponent<powerArrowButtons>("powerArrowButtons");
}

void DuelArrowScript::start() {
    prepareEffects();
    opponentLifeBar() = required((side() == DuelSide::Tovin ? DuelStage::Names::kMurakLifeBar : DuelStage::Names::kTovinLifeBar));
    windBar = required(DuelStage::Names::kWindBar);
    windDirectionIndicator = required(DuelStage::Names::kWindDirection);
    // Relies on TovinVsMurakScript from awake and on the two display objects found just above; if
    // one is null, the wind is still drawn but that part is not updated.
    drawWind();
    consecutiveHits() = 0;
    score() = 0;
    quit_pause_script = requiredComponent<QuitAndPause>("QuitAndPause");
    GameObject* over = required(DuelStage::Names::kGameOverSound);
    Sound_gameOver = over ? over->getComponent<AudioSource>() : nullptr;
    GameObject* victory = required(DuelStage::Names::kVictorySound);
    Sound_victory = victory ? victory->getComponent<AudioSource>() : nullptr;
}

// Each arrow draws at its start as well as after its own landings, and each draw overwrites the
// shared wind. currentWind is therefore this arrow's latest draw and can differ from
// TovinVsMurakScript->wind.
void DuelArrowScript::drawWind() {
    const int w = WindRules::draw(engine().settings().read("isWindOn") == 1, engine().random());
    currentWind = w;
    if (TovinVsMurakScript) TovinVsMurakScript->wind = w;
    if (windBar) windBar->transform().setLocalScale(WindRules::barScale(w));
    if (windDirectionIndicator) windDirectionIndicator->transform().setLocalScale(WindRules::markScale(w));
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

    if (tag == "Body") {
        int type = 0;
        if (powerArrowScript)
            type = side() == DuelSide::Tovin ? powerArrowScript->tovinArrowType : powerArrowScript->murakArrowType;
        // The accessors hand over references and count is true, so points and score already
        // include this hit when the win is tested below.
        bodyHit(type, points(), score(), consecutiveHits(), scoreText(), opponentLifeBar(), true, collX, collY,
                side() == DuelSide::Tovin ? "Murak" : "Tovin");
    } else {
        // Anything but a body breaks the streak, so the next body hit is again the first in a row
        // and earns no streak bonus.
        consecutiveHits() = 0;
    }
    groundEffect(tag, collX, collY);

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
        // Sound_gameOver also stands in when Sound_victory was not found. Murak's win with
        // isDoublePlayer set plays the victory tune; with it clear, the game-over tune.
        playIfSoundOn(computerWon || !Sound_victory ? Sound_gameOver : Sound_victory);
    }
}

void DuelArrowScript::describeShared(nlohmann::json& out) const {
    describeEffects(out);
    out["currentWind"] = currentWind;
}

}  // namespace tvm
