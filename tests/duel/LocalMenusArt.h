#pragma once
// The part of a local game's art check that the duel and archery share: every picture of the
// scene shown where it stands, then a fresh game paused, resumed and asked to quit, then a fresh
// game over, each noted for the drawn art. Each game says how it starts afresh and how it ends.

#include <functional>

#include "duel/PauseMenu.h"
#include "tests/platform/render/DrawnArt.h"

namespace tvm {

struct LocalMenusArt {
    struct Game {
        /// A fresh game in play; n frames of it; its pause menu; its end as its rules end it.
        std::function<void()> restart;
        std::function<void(int)> frames;
        std::function<PauseMenu&()> menu;
        std::function<void()> endGame;
    };

    /// Shows every picture, then draws the menus: pause, resume, the quit question, game over.
    static void draw(DrawnArt& art, const Game& g) {
        // Every pose frame and effect where the scene puts it, and the effects' animations.
        art.showEveryPicture();
        g.frames(60);
        art.note();
        g.restart();
        g.frames(5);
        g.menu().pauseButtonPressed();
        g.frames(30);
        g.menu().resumeButtonPressed();
        g.frames(2);
        g.menu().quitButtonPressed();
        g.frames(30);
        art.note();
        g.restart();
        g.frames(5);
        g.endGame();
        g.frames(120);
    }
};

}  // namespace tvm
