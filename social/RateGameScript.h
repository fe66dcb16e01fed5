#pragma once
// The rate prompt's buttons and the front page's rate button: they open the game's store page
// and remember that the player has rated.

#include "platform/core/Component.h"

namespace tvm {

class AudioSource;

class RateGameScript : public Component {
    TVM_COMPONENT(RateGameScript)
public:
    void start() override;
    /// Rates once: opens the store page only while "isRated" is 0; hides the prompt either way.
    void buttonRateNow();
    /// Hides the prompt.
    void buttonLater();
    /// Opens the store page, every time.
    void rateGameInFrontPage();
    void declareOperations(Operations& ops) override;

private:
    void click();
    void openStorePage();
    AudioSource* Sound_click = nullptr;
};

}  // namespace tvm
