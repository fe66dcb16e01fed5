#pragma once
// The archery game's pause menu (see PauseMenu): its game-over panel shows the score and the
// stored high score, with a mark when this game raised it.
//
// The game over is only requested by the arrow's landing (isGameoverTriggered); it is shown in the
// first frame in which no weapon holds it back (canGameOver), so a weapon released just before the
// last arrow landed plays out first. Every archery behaviour except the flying arrow and an
// active weapon stands still while isPaused is true; it stays true after game over.

#include <string>

#include "duel/PauseMenu.h"

namespace tvm {

class Label;

class QuitPauseGameover : public PauseMenu {
    TVM_COMPONENT(QuitPauseGameover)
public:
    /// Archery's own menu state, in play; the others are PauseMenu's.
    static constexpr const char* kInArcheryGame = "inArcheryGame";

    QuitPauseGameover();

    /// The end of the game was requested and is not shown yet.
    bool isGameoverTriggered = false;
    /// No weapon holds the game over back. Weapons change it only through weaponStarted() and
    /// weaponEnded(), which count them, so it reads true again only when the last of two
    /// overlapping weapons ends.
    bool canGameOver = true;
    Label* gameover_scoreText = nullptr;
    Label* gameover_highScoreText = nullptr;
    /// The mark on the game-over panel that this game raised the best score ("NewBestMark"); the
    /// scene may have none.
    GameObject* newBestMark = nullptr;
    /// The best score when the game began.
    int bestAtStart = 0;
    Label* tovinScoreText = nullptr;
    /// The menu state: kInArcheryGame or one of PauseMenu's.
    std::string whereIam;
    AudioSource* Sound_gameOver = nullptr;

    void start() override;
    /// Shows a requested game over once no weapon holds it back; the back key, by the menu state.
    void update() override;
    void describe(nlohmann::json& out) const override;

    /// Ends the game: a video when one is ready, then the game-over panel with the score and the
    /// stored high score, and the rate prompt when it is due.
    void gameover();
    /// A weapon has started: the game over waits for it.
    void weaponStarted();
    /// A weapon has ended: the game over may come once no other weapon is active.
    void weaponEnded();

protected:
    const std::string& state() const override { return whereIam; }
    void setState(const std::string& state) override { whereIam = state; }

private:
    int activeWeapons_ = 0;
};

}  // namespace tvm
