#pragma once
// The power arrows of a networked duel: a press on the phone that owns the archer, on its turn
// and before aiming, is sent to the other phone, and both phones apply it in their next frame:
// the button is used up and the archer's next arrow takes the chosen type.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tvm {

class AudioSource;
class NetDuelConnection;
class NetDuelPause;
class NetDuelVariables;

class NetDuelPowerArrows : public Component {
public:
    /// The six button names a press may carry, in the order they are applied.
    static const std::vector<std::string>& buttonNames();

    /// The arrows "tovinarrow" and "murakarrow".
    GameObject *tovinArrow = nullptr, *murakArrow = nullptr;
    /// Each archer's buttons for types 1, 2 and 3; a hidden one is used up.
    GameObject *tovinPowerArrow2 = nullptr, *tovinPowerArrow3 = nullptr, *tovinPowerArrow4 = nullptr;
    GameObject *murakPowerArrow2 = nullptr, *murakPowerArrow3 = nullptr, *murakPowerArrow4 = nullptr;
    /// The arrow pictures by type 0 to 3; supplied by the scene.
    std::vector<std::string> tovinArrowSprite;
    std::vector<std::string> murakArrowSprite;
    int tovinArrowType = 0;
    int murakArrowType = 0;
    /// The press waiting to be applied, or "Nil".
    std::string whichButtonPressed = "Nil";
    NetDuelPause* quit_pause_script = nullptr;
    NetDuelVariables* variableScript = nullptr;
    NetDuelConnection* connection = nullptr;
    AudioSource* Sound_click = nullptr;

    /// The power buttons: accepted only on the archer's own phone, on its turn, before aiming.
    void tovinarrow1_pressed();
    void tovinarrow2_pressed();
    void tovinarrow3_pressed();
    void murakarrow1_pressed();
    void murakarrow2_pressed();
    void murakarrow3_pressed();
    /// Every button back, both types 0, no press waiting.
    void resetForRestartFunction();

    /// Runs after the duel's controller, as the local duel's power arrows do.
    int executionOrder() const override { return 10; }
    void start() override;
    void update() override;
    void declareOperations(Operations& ops) override;
    void describe(nlohmann::json& out) const override;
    void listImages(std::vector<std::string>& out) const override;

protected:
    NetDuelPowerArrows() = default;

    /// Tells the other phone of an accepted press.
    virtual void sendPress(const std::string& name) = 0;

private:
    void press(bool tovin, const std::string& name);
    GameObject* button(bool tovin, int number) const;
};

}  // namespace tvm
