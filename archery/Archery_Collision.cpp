/*
 * Turns the arrow's contacts into score, coins and the end of the game. Contacts with devils only
 * record numbers; the water line or the boundary closes the flight through landing(), which shifts
 * the history, pays the bonuses and clears the record for the next arrow. The check for the last
 * arrow comes after that, since a bonus can add arrows and score. Archery's isCollide flag makes
 * later contacts of a landed arrow count for nothing.
 */
#include "archery/Archery_Collision.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <string>

#include "archery/Archery.h"
#include "archery/ArcheryNames.h"
#include "archery/QuitPauseGameover.h"
#include "archery/sunlightAnim.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/TextRenderer.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Label.h"

namespace tvm {
namespace {

// The whole text must be a number that fits an int: "120" gives 120, while "", "12a" or an
// overflowing value gives 0.
int parseScore(const std::string& text) {
    int value = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    return err == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

void Archery_Collision::addToScore(Label* score, int points) {
    if (score) score->setText(std::to_string(BonusRules::saturatingAdd(parseScore(score->text()), points)));
}

void Archery_Collision::awake() {
    water = required(ArcheryNames::kWaterSplash);
    bonusAnimObject = required(ArcheryNames::kBonusCoin);
    extraPointText = required(ArcheryNames::kExtraPoints);
    GameObject* score = required(ArcheryNames::kScore);
    tovinScoreText = score ? score->getComponent<Label>() : nullptr;
    weapons = required(ArcheryNames::kWeapons);
    ArcheryScript = requiredComponent<Archery>("Archery");
    devilInShot = {0, 0, 0};
    consecShot = {0, 0, 0};
}

void Archery_Collision::start() {
    show(water, false);
    quit_pause_script = requiredComponent<QuitPauseGameover>("QuitPauseGameover");
    GameObject* sound = required(ArcheryNames::kWaterSplashSound);
    Sound_waterSplash = sound ? sound->getComponent<AudioSource>() : nullptr;
}

void Archery_Collision::onCollisionEnter(const Collision& collision) {
    // Once the landing is reported the flight is over: whatever else the same step found along
    // the path (the bank behind the water, a devil under it) belongs to no arrow.
    if (!collision.other || (ArcheryScript && ArcheryScript->isCollide)) return;
    const Vec3 here = transform().position();
    // Without a contact point the arrow's own position stands in for it.
    const Vec2 point = collision.hasPoint ? collision.point : here.xy();
    collX = point.x;
    collY = point.y;
    GameObject& other = *collision.other;
    const std::string& tag = other.tag();

    if (tag == "WaterLine") {
        if (water) {
            // Only x and y follow the contact; the splash keeps its own depth.
            water->transform().setPosition({float(collX), float(collY), water->transform().position().z});
            water->setActive(true);
        }
        if (Sound_waterSplash) Sound_waterSplash->play();
        landing();
        // Tested after landing(): if the last arrow earns extra arrows, the count is above 0 again
        // and the game goes on.
        if (ArcheryScript && ArcheryScript->no_of_arrow <= 0) endOfGame();
    } else if (tag == "Boundary") {
        landing();
        if (ArcheryScript && ArcheryScript->no_of_arrow <= 0) {
            endOfGame();
            show(weapons, false);
        }
    } else if (tag == "Devil") {
        const int number = BonusRules::devilNumber(other.name());
        if (number == 0) return;
        // Shifts the newest kill in at the front: devils 4 and then 7 leave {7, 4, 0}. A fourth
        // kill pushes the first one out, though devilsThisArrow_ still counts it.
        devilInShot[2] = devilInShot[1];
        devilInShot[1] = devilInShot[0];
        devilInShot[0] = number;
        consecShot[0] = number;
        ++devilsThisArrow_;
    }
}

void Archery_Collision::landing() {
    if (ArcheryScript) ArcheryScript->isCollide = true;
    // A clip of the game shows the arrow through the most devils.
    if (auto* recorder = engine().service<ReplayRecorder>()) recorder->scoreShot(devilsThisArrow_);
    devilsThisArrow_ = 0;
    // Moves this arrow's last devil into entry 1 and the previous arrow's into entry 2. If the
    // previous arrow ended on 7 and this one does too, the rules see {7, 7, 7}. An arrow without a
    // kill moves a 0 in, so the next arrow has no devil to match.
    consecShot[2] = consecShot[1];
    consecShot[1] = consecShot[0];
    BonusFunc();
    // Cleared only after BonusFunc(), which reads both arrays; entries 1 and 2 stay for the next
    // landing.
    consecShot[0] = 0;
    devilInShot = {0, 0, 0};
}

void Archery_Collision::endOfGame() {
    SettingsStore& store = engine().settings();
    // Read from the label after landing() has paid, so the final arrow's bonuses count towards the
    // high score.
    const int score = tovinScoreText ? parseScore(tovinScoreText->text()) : 0;
    store.raiseTo("Arch_highScore", score);
    if (quit_pause_script) quit_pause_script->isGameoverTriggered = true;
}

// The rules are independent, so one landing can earn both. Each payment reads the score label
// afresh, so the second adds to the first.
void Archery_Collision::BonusFunc() {
    if (const auto bonus = BonusRules::multiKill(devilInShot)) pay(*bonus);
    if (const auto bonus = BonusRules::repeat(consecShot)) pay(*bonus);
}

void Archery_Collision::pay(const BonusRules::Bonus& bonus) {
    // The amount is written into the template before it is copied, so that the new coin carries
    // this bonus's text.
    if (extraPointText)
        if (auto* label = extraPointText->getComponent<TextRenderer>()) label->setText(bonus.amountText);
    if (bonusAnimObject) {
        Transform* parent = bonusAnimObject->transform().parent();
        GameObject& copy = scene().instantiate(*bonusAnimObject, parent ? &parent->gameObject() : nullptr);
        // Added to the copy alone; the template stays without it and can serve the next bonus.
        copy.addComponent<sunlightAnim>();
        copy.setActive(true);
    }
    addToScore(tovinScoreText, bonus.points);
    SettingsStore& store = engine().settings();
    store.addSaturating("myCoin", bonus.coins);
    if (bonus.extraArrows > 0 && ArcheryScript) {
        ArcheryScript->no_of_arrow += bonus.extraArrows;
        // The arrow row is redrawn because the count has just changed.
        ArcheryScript->displayArrowOnTop();
    }
}

void Archery_Collision::describe(nlohmann::json& out) const {
    out["devilInShot"] = devilInShot;
    out["consecShot"] = consecShot;
    out["collX"] = collX;
    out["collY"] = collY;
}

}  // namespace tvm
