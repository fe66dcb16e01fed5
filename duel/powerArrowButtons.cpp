/*
 * Keeps the arrow type chosen for each archer's current shot, which the duel's controller reads at
 * release and sets back to 0 when the shot ends. A type comes from a button press or, in a
 * one-player duel, from one random choice per turn of Murak's. Taking a power arrow hides its
 * button, and that hidden state is what marks it as spent. Each frame outside a pause, the arrows'
 * pictures are brought in line with the types.
 */
#include "duel/powerArrowButtons.h"

#include <nlohmann/json.hpp>

#include "duel/ComputerArcher.h"
#include "duel/DuelStage.h"
#include "duel/QuitAndPause.h"
#include "duel/TovinVsMurak.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/settings/SettingsStore.h"
#include "social/ClickSound.h"

namespace tvm {

void powerArrowButtons::awake() {
    tovinArrow = required(DuelStage::Names::kTovinArrow);
    murakArrow = required(DuelStage::Names::kMurakArrow);
}

void powerArrowButtons::start() {
    // The order must match findButtons: Tovin's three fields, then Murak's three.
    findButtons(scene(), {&tovinPowerArrow2, &tovinPowerArrow3, &tovinPowerArrow4, &murakPowerArrow2, &murakPowerArrow3,
                          &murakPowerArrow4});
    TovinVsMurakScript = requiredComponent<TovinVsMurak>("TovinVsMurak");
    quit_pause_script = requiredComponent<QuitAndPause>("QuitAndPause");
    isDoublePlayer = engine().settings().read("isDoublePlayer") == 1;
    Sound_click = ClickSound::of(*this);
}

void powerArrowButtons::showLook(GameObject* arrow, const std::vector<std::string>& looks, int type) {
    // A hidden arrow, or a type with no picture, is left as it is. The image is set only when it
    // differs, since this runs every frame.
    if (!arrow || !arrow->activeInHierarchy() || type < 0 || std::size_t(type) >= looks.size()) return;
    if (auto* sprite = arrow->getComponent<SpriteRenderer>(); sprite && sprite->image() != looks[std::size_t(type)])
        sprite->setImage(looks[std::size_t(type)]);
}

void powerArrowButtons::findButtons(Scene& scene, const std::array<GameObject**, 6>& fields) {
    // The first three fields are Tovin's, and the numbers start again for Murak: i = 4 gives
    // "murakarrowbutton2", stored in murakPowerArrow3.
    for (std::size_t i = 0; i < fields.size(); ++i)
        *fields[i] = scene.find((i < 3 ? "tovinarrowbutton" : "murakarrowbutton") + std::to_string(i % 3 + 1));
}

// The field names run one ahead of the types: type 1 is murakPowerArrow2. Type 0, the normal
// arrow, has no button and gives null.
GameObject* powerArrowButtons::murakButton(int type) const {
    switch (type) {
        case 1:
            return murakPowerArrow2;
        case 2:
            return murakPowerArrow3;
        case 3:
            return murakPowerArrow4;
        default:
            return nullptr;
    }
}

void powerArrowButtons::update() {
    if (quit_pause_script && quit_pause_script->isPaused) return;
    showLook(tovinArrow, tovinArrowSprite, tovinArrowType);
    showLook(murakArrow, murakArrowSprite, murakArrowType);
    // The controller has already run in this frame, so a turn it has just handed to Murak gets its
    // choice at once.
    if (TovinVsMurakScript && TovinVsMurakScript->murakTurn && !isDoublePlayer && !isClicked) computerChoice();
}

// If the drawn arrow's button is missing or already hidden, the shot falls back to the normal
// arrow with no second draw, so normal arrows become more frequent as the power arrows run out.
void powerArrowButtons::computerChoice() {
    int t = ComputerArcher::powerArrowFromDraw(double(engine().random().range(0.f, 3.f)));
    if (t != 0) {
        GameObject* button = murakButton(t);
        if (button && button->activeSelf())
            button->setActive(false);
        else
            t = 0;
    }
    murakArrowType = t;
    // Set even when the choice is 0; otherwise update would draw again every frame until a power
    // arrow came up.
    isClicked = true;
}

// The click is played even for a press out of turn, but only an allowed press uses up the button
// and sets the type.
void powerArrowButtons::press(bool allowed, GameObject* button, int& type, int value) {
    if (Sound_click) Sound_click->play();
    if (!allowed) return;
    if (button) button->setActive(false);
    type = value;
}

void powerArrowButtons::tovinarrow1_pressed() {
    press(TovinVsMurakScript && TovinVsMurakScript->tovinTurn, tovinPowerArrow2, tovinArrowType, 1);
}
void powerArrowButtons::tovinarrow2_pressed() {
    press(TovinVsMurakScript && TovinVsMurakScript->tovinTurn, tovinPowerArrow3, tovinArrowType, 2);
}
void powerArrowButtons::tovinarrow3_pressed() {
    press(TovinVsMurakScript && TovinVsMurakScript->tovinTurn, tovinPowerArrow4, tovinArrowType, 3);
}
void powerArrowButtons::murakarrow1_pressed() {
    // The isDoublePlayer test keeps a lone player from spending the computer's arrows on Murak's
    // turn.
    press(TovinVsMurakScript && TovinVsMurakScript->murakTurn && isDoublePlayer, murakPowerArrow2, murakArrowType, 1);
}
void powerArrowButtons::murakarrow2_pressed() {
    press(TovinVsMurakScript && TovinVsMurakScript->murakTurn && isDoublePlayer, murakPowerArrow3, murakArrowType, 2);
}
void powerArrowButtons::murakarrow3_pressed() {
    press(TovinVsMurakScript && TovinVsMurakScript->murakTurn && isDoublePlayer, murakPowerArrow4, murakArrowType, 3);
}

// Buttons reach these handlers through the names given here, so a name changed here must also
// change where the button is bound.
void powerArrowButtons::declareOperations(Operations& ops) {
    ops.add("tovinarrow1_pressed", [this] { tovinarrow1_pressed(); });
    ops.add("tovinarrow2_pressed", [this] { tovinarrow2_pressed(); });
    ops.add("tovinarrow3_pressed", [this] { tovinarrow3_pressed(); });
    ops.add("murakarrow1_pressed", [this] { murakarrow1_pressed(); });
    ops.add("murakarrow2_pressed", [this] { murakarrow2_pressed(); });
    ops.add("murakarrow3_pressed", [this] { murakarrow3_pressed(); });
}

void powerArrowButtons::describe(nlohmann::json& out) const {
    out["tovinArrowType"] = tovinArrowType;
    out["murakArrowType"] = murakArrowType;
    out["tovinArrowSprite"] = tovinArrowSprite;
    out["murakArrowSprite"] = murakArrowSprite;
    out["isDoublePlayer"] = isDoublePlayer;
    out["isClicked"] = isClicked;
}

}  // namespace tvm
