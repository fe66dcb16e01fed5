#pragma once
// The theme store: seven background themes for the archery game and the duel. Theme 0 is owned
// from the start, the others cost 500 coins each; buying a theme also chooses it, and an owned
// theme is chosen with one press. "Current_scene" holds the chosen theme.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Vec2.h"

namespace tvm {

class AudioSource;
class Label;

class themeButton : public Component {
    TVM_COMPONENT_UNIQUE(themeButton)
public:
    static constexpr int kThemes = 7;
    static constexpr std::int32_t kThemePrice = 500;

    /// Where a copy or the mark sits on its button (canvas pixels from its centre) and its scale.
    struct Placement {
        Vec2 position;
        float scale = 1;
    };

    /// The single mark of the chosen theme; supplied by the scene.
    GameObject* activeSign = nullptr;
    /// Sign and price templates, copied onto the themes not owned; supplied by the scene. The
    /// price label's text comes with its template.
    GameObject* lockSign = nullptr;
    GameObject* sunSign = nullptr;
    GameObject* keySign = nullptr;
    GameObject* sunCoinText = nullptr;
    /// The coin balance label; supplied by the scene.
    Label* myCoin = nullptr;
    /// Placements of the copies and of the mark; scene data.
    Placement lockPlace, sunPlace, keyPlace, pricePlace, activePlace;

    /// The seven buttons "ButtonTheme (t)"; looked up when created.
    std::array<GameObject*, kThemes> buttons_array{};
    /// The copies on each theme's button (null where none is shown), entry = theme number.
    std::array<GameObject*, kThemes> lockSign_array{};
    std::array<GameObject*, kThemes> sunSign_array{};
    std::array<GameObject*, kThemes> keySign_array{};
    std::array<GameObject*, kThemes> sunCoinText_array{};
    /// Theme of the button pressed last (-1 before any press).
    int clickedTheme = -1;
    AudioSource* Sound_click = nullptr;

    /// The button's object name for theme t ("ButtonTheme (3)").
    static std::string buttonName(int theme);
    /// The theme (0..6) named by a theme button's name, or nothing for other names.
    static std::optional<int> themeOfButton(std::string_view name);
    /// The settings key that says whether theme t is owned ("Theme3").
    static std::string ownedKey(int theme);

    void awake() override;
    void start() override;
    void declareOperations(Operations& ops) override;
    void describe(nlohmann::json& fields) const override;

    /// Redraws the coin label, the marks of the themes not owned and the chosen-theme mark.
    void setAllButtons();
    /// Bound to the seven buttons: chooses an owned theme, or buys and chooses one the balance covers.
    void themeButtonPressed();

private:
    GameObject* copyOnto(GameObject* original, int theme, Placement place);
};

}  // namespace tvm
