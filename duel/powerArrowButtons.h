#pragma once
// Each archer's three power arrows, one of each strength and each usable once per duel: the
// chosen type of the current shot, the arrow's look for it, the players' button presses and the
// computer's own choice for Murak. Runs after the duel's controller in every frame, so that in
// the frame a shot of Murak's ends the turn has already passed and no button is spent on it.

#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tvm {

class AudioSource;
class QuitAndPause;
class TovinVsMurak;

class powerArrowButtons : public Component {
    TVM_COMPONENT(powerArrowButtons)
public:
    /// Power-arrow type 0 to 3 of each side's current shot; 0 is the normal arrow.
    int tovinArrowType = 0;
    int murakArrowType = 0;
    GameObject* tovinArrow = nullptr;
    GameObject* murakArrow = nullptr;
    /// The buttons for types 1, 2 and 3 of each side; a hidden button is used up.
    GameObject* tovinPowerArrow2 = nullptr;
    GameObject* tovinPowerArrow3 = nullptr;
    GameObject* tovinPowerArrow4 = nullptr;
    GameObject* murakPowerArrow2 = nullptr;
    GameObject* murakPowerArrow3 = nullptr;
    GameObject* murakPowerArrow4 = nullptr;
    /// The arrow's image for types 0 to 3; supplied by the scene.
    std::vector<std::string> tovinArrowSprite;
    std::vector<std::string> murakArrowSprite;
    bool isDoublePlayer = false;
    /// The computer has chosen for the current turn of Murak's; every contact clears it.
    bool isClicked = false;
    TovinVsMurak* TovinVsMurakScript = nullptr;
    QuitAndPause* quit_pause_script = nullptr;
    AudioSource* Sound_click = nullptr;

    int executionOrder() const override { return 10; }
    void awake() override;
    void start() override;
    void update() override;
    void declareOperations(Operations& ops) override;
    void describe(nlohmann::json& out) const override;
    void listImages(std::vector<std::string>& out) const override {
        out.insert(out.end(), tovinArrowSprite.begin(), tovinArrowSprite.end());
        out.insert(out.end(), murakArrowSprite.begin(), murakArrowSprite.end());
    }

    /// Tovin's buttons (on Tovin's turn only).
    void tovinarrow1_pressed();
    void tovinarrow2_pressed();
    void tovinarrow3_pressed();
    /// Finds the six power buttons, Tovin's types 1 to 3 and Murak's, into the given fields.
    static void findButtons(Scene& scene, const std::array<GameObject**, 6>& fields);
    /// Gives a shown arrow the picture of its type.
    static void showLook(GameObject* arrow, const std::vector<std::string>& looks, int type);

    /// Murak's buttons (on Murak's turn, with a second player only).
    void murakarrow1_pressed();
    void murakarrow2_pressed();
    void murakarrow3_pressed();

private:
    void press(bool allowed, GameObject* button, int& type, int value);
    void computerChoice();
    GameObject* murakButton(int type) const;
};

}  // namespace tvm
