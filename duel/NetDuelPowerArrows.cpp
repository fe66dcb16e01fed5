/*
 * A press passes through whichButtonPressed. The button methods check owner, turn and aim, then
 * store the name and send it; the next update() that is not paused uses up the button and sets the
 * arrow type. update() checks the turn but not the owner, so a name stored for the other player's
 * press is applied in the same way. NetDuelRig reads the type when it shoots and clears it at the
 * landing.
 */
#include "duel/NetDuelPowerArrows.h"

#include <nlohmann/json.hpp>

#include "duel/NetDuelChecks.h"
#include "duel/NetDuelConnection.h"
#include "duel/NetDuelPause.h"
#include "duel/NetDuelVariables.h"
#include "duel/PauseMenu.h"
#include "duel/powerArrowButtons.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/settings/SettingsStore.h"

namespace tvm {

const std::vector<std::string>& NetDuelPowerArrows::buttonNames() { return NetDuelChecks::powerButtonNames(); }

void NetDuelPowerArrows::start() {
    tovinArrow = scene().find("tovinarrow");
    murakArrow = scene().find("murakarrow");
    powerArrowButtons::findButtons(scene(), {&tovinPowerArrow2, &tovinPowerArrow3, &tovinPowerArrow4, &murakPowerArrow2,
                                             &murakPowerArrow3, &murakPowerArrow4});
    quit_pause_script = scene().findComponent<NetDuelPause>();
    variableScript = scene().findComponent<NetDuelVariables>();
    connection = scene().findComponent<NetDuelConnection>();
    GameObject* click = required(PauseMenu::Names::kClickSound);
    Sound_click = click ? click->getComponent<AudioSource>() : nullptr;
}

GameObject* NetDuelPowerArrows::button(bool tovin, int number) const {
    GameObject* const tovins[] = {tovinPowerArrow2, tovinPowerArrow3, tovinPowerArrow4};
    GameObject* const muraks[] = {murakPowerArrow2, murakPowerArrow3, murakPowerArrow4};
    // number must be 1 to 3. The field names run one ahead of it: number 1 is tovinPowerArrow2 or
    // murakPowerArrow2.
    return (tovin ? tovins : muraks)[number - 1];
}

void NetDuelPowerArrows::press(bool tovin, const std::string& name) {
    // Only the archer's own phone, on its turn, before aiming starts.
    if (!connection || !variableScript) return;
    const bool owner = connection->ownsSide(tovin ? DuelSide::Tovin : DuelSide::Murak);
    const bool turn = tovin ? variableScript->tovinTurn : variableScript->murakTurn;
    // mouseStatus leaves 0 when aiming starts, and NetDuelRig::landing() puts it back to 0 for the
    // next turn.
    if (!owner || !turn || variableScript->mouseStatus != 0) return;
    // There is room for one name, so a second press before the next update() replaces the first.
    whichButtonPressed = name;
    sendPress(name);
}

void NetDuelPowerArrows::tovinarrow1_pressed() { press(true, "tovinarrow1_pressed"); }
void NetDuelPowerArrows::tovinarrow2_pressed() { press(true, "tovinarrow2_pressed"); }
void NetDuelPowerArrows::tovinarrow3_pressed() { press(true, "tovinarrow3_pressed"); }
void NetDuelPowerArrows::murakarrow1_pressed() { press(false, "murakarrow1_pressed"); }
void NetDuelPowerArrows::murakarrow2_pressed() { press(false, "murakarrow2_pressed"); }
void NetDuelPowerArrows::murakarrow3_pressed() { press(false, "murakarrow3_pressed"); }

void NetDuelPowerArrows::update() {
    // Returning before the waiting name is read keeps it through a pause; it is applied in the
    // first update after the resume.
    if (quit_pause_script && quit_pause_script->isPaused) return;
    // The pictures are set before the press is handled, so a newly chosen type shows from the next
    // update.
    powerArrowButtons::showLook(tovinArrow, tovinArrowSprite, tovinArrowType);
    powerArrowButtons::showLook(murakArrow, murakArrowSprite, murakArrowType);
    const auto& names = buttonNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (whichButtonPressed != names[i]) continue;
        if (Sound_click) Sound_click->play();
        const bool tovin = i < 3;
        // Index 4, "murakarrow2_pressed", is not below 3, so it is Murak's, and 4 % 3 + 1 gives
        // number 2.
        const int number = int(i % 3) + 1;
        if (variableScript && (tovin ? variableScript->tovinTurn : variableScript->murakTurn)) {
            if (GameObject* b = button(tovin, number)) b->setActive(false);
            (tovin ? tovinArrowType : murakArrowType) = number;
        }
        // Cleared even if it was not that archer's turn: such a press is dropped after the click
        // sound and cannot carry over to a later turn.
        whichButtonPressed = "Nil";
        break;
    }
}

void NetDuelPowerArrows::resetForRestartFunction() {
    for (bool tovin : {true, false})
        for (int n = 1; n <= 3; ++n)
            if (GameObject* b = button(tovin, n)) b->setActive(true);
    tovinArrowType = murakArrowType = 0;
    whichButtonPressed = "Nil";
}

void NetDuelPowerArrows::declareOperations(Operations& ops) {
    const auto& names = buttonNames();
    // Captures the index and looks the name up at each press; i < 3 means Tovin, which again
    // depends on the order of the list.
    for (std::size_t i = 0; i < names.size(); ++i) ops.add(names[i], [this, i] { press(i < 3, buttonNames()[i]); });
}

void NetDuelPowerArrows::describe(nlohmann::json& out) const {
    out["tovinArrowType"] = tovinArrowType;
    out["murakArrowType"] = murakArrowType;
    out["whichButtonPressed"] = whichButtonPressed;
    out["tovinArrowSprite"] = tovinArrowSprite;
    out["murakArrowSprite"] = murakArrowSprite;
}

void NetDuelPowerArrows::listImages(std::vector<std::string>& out) const {
    out.insert(out.end(), tovinArrowSprite.begin(), tovinArrowSprite.end());
    out.insert(out.end(), murakArrowSprite.begin(), murakArrowSprite.end());
}

}  // namespace tvm
