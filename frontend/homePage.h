#pragma once
// The front page's controller: one menu panel at a time, the settings toggles, the back key,
// the lessons and stores, and the launches of the game scenes.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tvm {

class AudioSource;
class Label;
class TVM_HTP;
class Archery_HTP;
class NoticeBoard;
class interstitialAds;
class rewardedVideoAds;

class homePage : public Component {
    TVM_COMPONENT(homePage)
public:
    /// The front page's objects the controller cannot work without, as the builder names them.
    struct Names {
        static constexpr const char* kHome = "Panel_Home";
        static constexpr const char* kTvMMenu = "Panel_TVM_menu";
        static constexpr const char* kArcheryMenu = "Panel_Archery_menu";
        static constexpr const char* kQuitMenu = "Panel_QuitMenu";
        static constexpr const char* kMultiplayMenu = "Panel_TVM_multiplay";
        static constexpr const char* kTvMLesson = "Panel_TVM_HTP";
        static constexpr const char* kArcheryLesson = "Panel_Archery_HTP";
        static constexpr const char* kTvMLessonFigures = "TovinMurakForTVMHTP";
        static constexpr const char* kArcheryLessonFigure = "TovinBodyForArchHTP";
        static constexpr const char* kBeginner = "Button_Beginner";
        static constexpr const char* kExpert = "Button_Expert";
        static constexpr const char* kWindOn = "Button_WindOn";
        static constexpr const char* kWindOff = "Button_WindOff";
    };

    /// The four sound-on and four sound-off buttons (entry i of one pairs with entry i of the other)
    /// and the coin label of the archery menu; supplied by the scene.
    std::vector<GameObject*> ButtonSoundOn;
    std::vector<GameObject*> ButtonSoundOff;
    Label* ArcheryMenuCoin = nullptr;
    /// The game's identifier with the second advertising service, and its test mode.
    std::string gameId;
    bool testMode = false;
    /// The current menu state.
    std::string whereIam;

    void awake() override;
    void start() override;
    void update() override;
    void declareOperations(Operations& ops) override;
    void describe(nlohmann::json& fields) const override;

    void buttonSoundOn();
    void buttonSoundOff();
    void buttonBeginner();
    void buttonExpert();
    void buttonWindOn();
    void buttonWindOff();
    void buttonArcheryMenu();
    void buttonBackFromArcheryMenu();
    void buttonTovinVsMurakMenu();
    void buttonTVM_HTP();
    void buttonBackFromTVMHTP();
    void buttonBackFromTvMMenu();
    void quitButton();
    void quitConfirmedYes();
    void quitConfirmedNo();
    void TvM_doublePlayer();
    void TvM_doublePlayerOnline();
    void TvM_doublePlayerWifi();
    void TvM_doublePlayerOwnMobile();
    void back_from_multiplayMenu();
    void TvM_singlePlayer();
    void Arch_start();
    void Weapon_store_button();
    void back_from_weaponStore();
    void Devil_store_button();
    void back_from_devilStore();
    void Theme_store_button();
    void back_from_themeStore();
    void Button_archery_HTP();
    void buttonBackFromArchHTP();
    /// The keep-list reset of the settings store.
    void resetStoredSettings();

    /// The name the local-network layer's manager object carries; it outlives its scene.
    static constexpr const char* kNetworkManagerName = "NetworkManager";

private:
    void click();
    void refreshCoinLabel();
    void showToggles();
    void followSettings();
    bool launch(const std::string& scene, const std::string& modeName);

    GameObject* panel_home = nullptr;
    GameObject* panel_TvM_menu = nullptr;
    GameObject* panel_Arch_menu = nullptr;
    GameObject* panel_Arch_weapon = nullptr;
    GameObject* panel_Quit_menu = nullptr;
    GameObject* panel_Arch_devil = nullptr;
    GameObject* panel_Arch_theme = nullptr;
    GameObject* panel_TVM_multiplay = nullptr;
    GameObject* panel_TVM_HowToPlay = nullptr;
    GameObject* panel_Arch_HowToPlay = nullptr;
    GameObject* BodyForTVM_HTP = nullptr;
    GameObject* BodyForArch_HTP = nullptr;
    GameObject* ButtonBeginner = nullptr;
    GameObject* ButtonExpert = nullptr;
    GameObject* ButtonWindOn = nullptr;
    GameObject* ButtonWindOff = nullptr;
    AudioSource* Sound_click = nullptr;
    TVM_HTP* tvm_howToPlay_script = nullptr;
    Archery_HTP* arch_howToPlay_script = nullptr;
    rewardedVideoAds* rewardAdScript = nullptr;
    interstitialAds* interstitial = nullptr;
    // What the settings store had moved to when the page last looked (see followSettings()).
    std::uint64_t seenRevision = 0;
    std::uint64_t seenUnsaved = 0;
};

}  // namespace tvm
