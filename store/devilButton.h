#pragma once
// The devil store: the 35 devils of the archery game with their points; devils 0 to 19 are free
// and 20 to 34 are sold for coins, one at a time in order. The next devil to buy carries the key
// and its button flashes in random colours.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "archery/DevilTable.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vec2.h"

namespace tvm {

class AudioSource;
class Label;

class devilButton : public Component {
    TVM_COMPONENT_UNIQUE(devilButton)
public:
    static constexpr int kDevils = DevilTable::kDevils;
    static constexpr int kFirstSold = DevilTable::kFirstSold;
    static constexpr int kSold = kDevils - kFirstSold;
    /// Seconds between two flashes of the next devil's button.
    static constexpr double kBlinkSec = 1.5;
    /// Every devil button's colour; the flashes keep its opacity (171 of 255).
    static constexpr Color kButtonColor{1, 1, 1, 0.67058825f};

    /// Sign and label templates, copied onto the buttons; supplied by the scene.
    GameObject* lockSign = nullptr;
    GameObject* sunSign = nullptr;
    GameObject* toUnlockText = nullptr;
    GameObject* sunCoinText = nullptr;
    GameObject* devilPointText = nullptr;
    /// The single key, moved onto the next devil to buy; supplied by the scene.
    GameObject* keySign = nullptr;
    /// The coin balance label; supplied by the scene.
    Label* myCoin = nullptr;
    /// Where each copy sits on its button (canvas pixels from the button's centre); scene data.
    Vec2 pointsPlace, lockPlace, sunPlace, pricePlace, toUnlockPlace, keyPlace;

    /// The 35 buttons "DevilButton (i)"; looked up when created.
    std::array<GameObject*, kDevils> buttons_array{};
    /// The copies on the sold devils' buttons, entry = index - 20 (null where none is shown).
    std::array<GameObject*, kSold> lockSign_array{};
    std::array<GameObject*, kSold> sunSign_array{};
    std::array<GameObject*, kSold> toUnlockText_array{};
    std::array<GameObject*, kSold> sunCoinText_array{};
    /// The points label on every button.
    std::array<GameObject*, kDevils> devilPointText_array{};
    /// Index of the button pressed last (-1 before any press).
    int clickedDevil = -1;
    /// Seconds since the last flash.
    double blinkTime = 0;
    AudioSource* Sound_click = nullptr;

    /// The button's object name for devil index i ("DevilButton (7)").
    static std::string buttonName(int index);
    /// The number a player knows a devil by, on its card: its index counted from 1.
    static std::string numberOf(int index);
    /// The devil index (0..34) named by a devil button's name, or nothing for other names.
    static std::optional<int> devilOfButton(std::string_view name);
    /// The devil that can be bought next when the highest unlocked one is freeDevil, or nothing
    /// when all are bought (or the stored value is out of the store's range).
    static std::optional<int> nextToBuy(int freeDevil);

    void awake() override;
    void start() override;
    void update() override;
    void declareOperations(Operations& ops) override;
    void describe(nlohmann::json& fields) const override;

    /// Redraws the coin label, the locks, prices, texts, the key and the button colours.
    void setAllDevils();
    /// Bound to all 35 buttons: buys the pressed devil when it is the next one and the balance covers it.
    void devilBtnPressed();

private:
    GameObject* copyOnto(GameObject* original, int index, Vec2 place);
    void setButtonColor(int index, Color color);
};

}  // namespace tvm
