/*
 * Holds a requested game over back until the weapons have finished, then fills in its panel.
 * Weapons report their start and end to a counter, and update() checks the request against it
 * before passing the back key to the menu. The new-best mark depends on the best score that
 * start() read.
 */
#include "archery/QuitPauseGameover.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "archery/ArcheryNames.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Label.h"

namespace tvm {
namespace {

constexpr PauseMenu::States kStates{QuitPauseGameover::kInArcheryGame, PauseMenu::kInPauseMenu,
                                    PauseMenu::kInQuitMenu, PauseMenu::kInGameOverPanel,
                                    PauseMenu::kInGameOverQuitMenu};

Label* labelOf(Scene& scene, const char* name) {
    GameObject* o = scene.find(name);
    return o ? o->getComponent<Label>() : nullptr;
}

}  // namespace

QuitPauseGameover::QuitPauseGameover()
    : PauseMenu(kStates, backKeysOfALocalGame(kStates), Names::kGameOverQuitMenu, "Archery") {}

void QuitPauseGameover::start() {
    PauseMenu::start();
    Scene& s = scene();
    gameover_highScoreText = labelOf(s, "Text_highScore");
    gameover_scoreText = labelOf(s, "Text_score");
    newBestMark = s.find("NewBestMark");
    show(newBestMark, false);
    bestAtStart = engine().settings().read("Arch_highScore");
    tovinScoreText = labelOf(s, "TovinScore");
    isGameoverTriggered = false;
    canGameOver = true;
    activeWeapons_ = 0;
    GameObject* sound = required(ArcheryNames::kGameOverSound);
    Sound_gameOver = sound ? sound->getComponent<AudioSource>() : nullptr;
}

void QuitPauseGameover::gameover() {
    openGameOver();
    const std::string score = tovinScoreText ? tovinScoreText->text() : "0";
    if (gameover_scoreText) gameover_scoreText->setText(score);
    SettingsStore& store = engine().settings();
    // The landing wrote the best score before a weapon that was still active earned the rest of
    // this game's points; those count too, so the best score is never below the score shown.
    int value = 0;
    // The whole label must be a number: "120" gives 120, while an empty text or "12a" leaves the
    // stored best alone.
    const auto [end, err] = std::from_chars(score.data(), score.data() + score.size(), value);
    if (err == std::errc() && end == score.data() + score.size()) store.raiseTo("Arch_highScore", value);
    if (gameover_highScoreText) gameover_highScoreText->setText(std::to_string(store.read("Arch_highScore")));
    // Compared with the best at the start of the game, since the landing may have stored this
    // game's score already: 300 at the start, 340 at the landing and 360 now still shows the mark.
    show(newBestMark, store.read("Arch_highScore") > bestAtStart);
    offerRating();
}

void QuitPauseGameover::weaponStarted() {
    ++activeWeapons_;
    canGameOver = false;
}

void QuitPauseGameover::weaponEnded() {
    // The count stops at zero, because -1 would keep canGameOver false. With two weapons active,
    // the first end leaves 1 and the game over waits; the second leaves 0 and frees it.
    if (activeWeapons_ > 0) --activeWeapons_;
    canGameOver = activeWeapons_ == 0;
}

void QuitPauseGameover::update() {
    if (isGameoverTriggered && canGameOver) {
        // Cleared first, so one request plays the sound and opens the panel once, not in each
        // frame.
        isGameoverTriggered = false;
        if (Sound_gameOver) Sound_gameOver->play();
        gameover();
    }
    if (engine().input().backPressed()) backKey(whereIam);
}

void QuitPauseGameover::describe(nlohmann::json& out) const {
    PauseMenu::describe(out);
    out["isGameoverTriggered"] = isGameoverTriggered;
    out["canGameOver"] = canGameOver;
    out["whereIam"] = whereIam;
    out["bestAtStart"] = bestAtStart;
}

}  // namespace tvm
