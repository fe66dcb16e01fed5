/*
 * Runs the front page: which panel is on screen, the stored toggles, the coin labels and the way
 * into the game's scenes. whereIam names the panel on show; the operations that change panels
 * change it with them, and update() reads it to decide what the back key does. awake() puts the
 * settings in order, then start() finds the panels and takes the first reading, which the later
 * methods rely on. From then on followSettings() compares the store's revision each frame and
 * redraws what has changed. Buttons reach these methods by name through declareOperations().
 */
#include "frontend/homePage.h"

#include <nlohmann/json.hpp>

#include "frontend/Archery_HTP.h"
#include "frontend/StoredSettings.h"
#include "frontend/TVM_HTP.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Configuration.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/NoticeBoard.h"
#include "social/AdServices.h"
#include "social/ClickSound.h"
#include "social/interstitialAds.h"
#include "social/rewardedVideoAds.h"
#include "store/StorePanels.h"

namespace tvm {
namespace {

// Long enough to read the notice and its reason.
constexpr double kUnsavedNoticeSec = 6.0;

// The stores refresh themselves from the settings store through these operations; a store that
// is not part of the scene is simply not refreshed.
void refreshStore(Scene& scene, std::string_view componentClass, std::string_view operation) {
    // Reaches the store by class name and operation name and stops at the first match, so one
    // component has to refresh its whole store.
    for (Component* c : scene.components())
        if (c->className() == componentClass) {
            c->invoke(operation);
            return;
        }
}

}  // namespace

// The presence of isAlreadyOpen, not its value, tells a first launch from a later one. Later ones
// run the keep-list reset, which drops unlisted keys and gives a missing listed key its default,
// leaving the values already there. This comes before start(), which reads the toggles from the
// store.
void homePage::awake() {
    SettingsStore& store = engine().settings();
    if (!store.exists("isAlreadyOpen"))
        StoredSettings::initialiseFirstLaunch(store);
    else
        resetStoredSettings();
    if (GameObject* manager = scene().find(kNetworkManagerName)) scene().destroy(*manager);
    engine().setKeepScreenAwake(true);
}

void homePage::start() {
    SettingsStore& store = engine().settings();
    // Counts the page's starts: a first launch wrote 1 in awake(), so the key stands at 2 after
    // this.
    if (store.exists("isAlreadyOpen")) store.addSaturating("isAlreadyOpen", 1);

    Scene& s = scene();
    rewardAdScript = s.findComponent<rewardedVideoAds>();
    interstitial = s.findComponent<interstitialAds>();
    gameId = AdServices::configuration(engine()).text("ads.videoGameId");
    testMode = false;
    AdServices::startVideoService(engine(), gameId, testMode);

    panel_home = required(Names::kHome);
    panel_TvM_menu = required(Names::kTvMMenu);
    panel_Arch_menu = required(Names::kArcheryMenu);
    panel_Arch_weapon = required(StorePanels::kWeaponStore);
    panel_Quit_menu = required(Names::kQuitMenu);
    panel_Arch_devil = required(StorePanels::kDevilStore);
    panel_Arch_theme = required(StorePanels::kThemeStore);
    panel_TVM_multiplay = required(Names::kMultiplayMenu);
    panel_TVM_HowToPlay = required(Names::kTvMLesson);
    panel_Arch_HowToPlay = required(Names::kArcheryLesson);
    BodyForTVM_HTP = required(Names::kTvMLessonFigures);
    BodyForArch_HTP = required(Names::kArcheryLessonFigure);
    whereIam = "HomePage";
    tvm_howToPlay_script = requiredComponent<TVM_HTP>("TVM_HTP");
    arch_howToPlay_script = requiredComponent<Archery_HTP>("Archery_HTP");
    ButtonBeginner = required(Names::kBeginner);
    ButtonExpert = required(Names::kExpert);
    ButtonWindOn = required(Names::kWindOn);
    ButtonWindOff = required(Names::kWindOff);

    showToggles();
    // Read after showToggles(), so followSettings() starts from what is already on screen. Taking
    // the unsaved count as well keeps failures from before this page from being announced now.
    seenRevision = store.revision();
    seenUnsaved = store.unsaved().count;

    show(panel_home, true);
    for (GameObject* p : {panel_TvM_menu, panel_Arch_menu, panel_Arch_weapon, panel_Quit_menu, panel_Arch_devil,
                          panel_Arch_theme, panel_TVM_multiplay, panel_TVM_HowToPlay, panel_Arch_HowToPlay,
                          BodyForTVM_HTP, BodyForArch_HTP})
        show(p, false);

    Sound_click = ClickSound::of(*this);
}

// Brings the paired buttons in line with the store. isOn() accepts only exactly 1, so another
// stored value, such as 2, shows the off button. Both halves of a pair are set from one reading,
// so they cannot contradict each other.
void homePage::showToggles() {
    const SettingsStore& store = engine().settings();
    const bool soundOn = StoredSettings::isOn(store, "isSoundOn");
    for (GameObject* o : ButtonSoundOn) show(o, soundOn);
    for (GameObject* o : ButtonSoundOff) show(o, !soundOn);
    const bool beginner = StoredSettings::isOn(store, "isForBeginner");
    show(ButtonBeginner, beginner);
    show(ButtonExpert, !beginner);
    const bool windOn = StoredSettings::isOn(store, "isWindOn");
    show(ButtonWindOn, windOn);
    show(ButtonWindOff, !windOn);
}

// Another game in the same data folder may change the coins and purchases while this page shows
// them, and a change of this one may be undone when it cannot be saved: what is shown follows the
// store, and the player hears of what was undone.
void homePage::followSettings() {
    SettingsStore& store = engine().settings();
    // A change undone moves the revision too, so the frames where nothing moved cost one comparison.
    const std::uint64_t revision = store.revision();
    if (revision == seenRevision) return;
    // Noted before the refreshing below: if that moves the revision again, the next frame sees the
    // difference and handles it.
    seenRevision = revision;
    showToggles();
    refreshCoinLabel();
    // Only the store on screen is redrawn; the others are refreshed when their buttons open them.
    if (whereIam == "ArchWeapon") refreshStore(scene(), "weaponButton", "setAllIcons");
    if (whereIam == "ArchDevil") refreshStore(scene(), "devilButton", "setAllDevils");
    if (whereIam == "ArchTheme") refreshStore(scene(), "themeButton", "setAllButtons");
    const SettingsStore::Unsaved unsaved = store.unsaved();
    // The revision also moves for ordinary changes; a different count is what tells that something
    // was undone. A count going from 2 to 3, for example, posts one notice.
    if (unsaved.count == seenUnsaved) return;
    seenUnsaved = unsaved.count;
    // Purchases are made in the stores, so whereIam picks the wording there; elsewhere the lost
    // change may be a toggle.
    const bool inStore = whereIam == "ArchWeapon" || whereIam == "ArchDevil" || whereIam == "ArchTheme";
    if (auto* board = engine().service<NoticeBoard>())
        board->post(std::string(inStore ? "That purchase could not be saved, so it is undone."
                                        : "Your last change could not be saved, so it is undone.") +
                        "\nYour coins and items are as they were: " + unsaved.reason + ".",
                    kUnsavedNoticeSec);
}

void homePage::update() {
    followSettings();
    // Following the store has to come first, because this returns on frames without a back press.
    if (!engine().input().backPressed()) return;
    // A rewarded advertisement on screen takes the back key for itself.
    if (rewardAdScript && rewardAdScript->isAdRunning) return;
    // One press moves one level, as the else-if chain takes a single branch even though the called
    // method changes whereIam. From the home page the first press opens the quit question and a
    // second one quits.
    if (whereIam == "HomePage")
        quitButton();
    else if (whereIam == "QuitMenu")
        quitConfirmedYes();
    else if (whereIam == "ArcheryMenu")
        buttonBackFromArcheryMenu();
    else if (whereIam == "TvMMenu")
        buttonBackFromTvMMenu();
    else if (whereIam == "TvMMultiplay")
        back_from_multiplayMenu();
    else if (whereIam == "TvMHTP")
        buttonBackFromTVMHTP();
    else if (whereIam == "ArcheryHTP")
        buttonBackFromArchHTP();
    // In the stores the back key does nothing: they are left with their own back buttons.
}

void homePage::click() {
    if (Sound_click) Sound_click->play();
}

void homePage::refreshCoinLabel() {
    // Whatever another window saved meanwhile comes in a frame or two later (followSettings()).
    engine().settings().refresh();
    const std::string coins = std::to_string(engine().settings().read("myCoin"));
    if (ArcheryMenuCoin) ArcheryMenuCoin->setText(coins);
    // The rewarded video's coin labels (the home page's too) show the same balance.
    if (rewardAdScript)
        for (Label* l : rewardAdScript->coinText)
            if (l) l->setText(coins);
}

void homePage::resetStoredSettings() { StoredSettings::resetKeepList(engine().settings()); }

// Callers set whereIam only when this returns true. After a failure the panel on show has not
// changed, so whereIam must keep naming it or the back key would stop working there. A failed
// launch("TvM_Hostnet", "The local-network duel") posts "The local-network duel is coming soon"
// for 2.5 seconds.
bool homePage::launch(const std::string& sceneName, const std::string& modeName) {
    if (engine().loadScene(sceneName)) return true;
    // The mode is not part of this build yet: stay on the front page and say so.
    const std::string text = modeName + " is coming soon";
    Log::info("The scene \"" + sceneName + "\" is not available; the front page stays (" + text + ")");
    if (auto* board = engine().service<NoticeBoard>()) board->post(text, 2.5);
    return false;
}

// Named for the state it shows, not the one it sets: pressing the sound-on button stores 0. The
// click is started first, while the flag is still 1. The buttons of all four panels are switched,
// so another panel opened next shows the same state. The beginner and wind buttons below work the
// same way round.
void homePage::buttonSoundOn() {
    click();
    for (GameObject* o : ButtonSoundOn) show(o, false);
    for (GameObject* o : ButtonSoundOff) show(o, true);
    engine().settings().write("isSoundOn", 0);
}

void homePage::buttonSoundOff() {
    // No click: the sound is still off when this is pressed.
    for (GameObject* o : ButtonSoundOn) show(o, true);
    for (GameObject* o : ButtonSoundOff) show(o, false);
    engine().settings().write("isSoundOn", 1);
}

void homePage::buttonBeginner() {
    click();
    show(ButtonBeginner, false);
    show(ButtonExpert, true);
    // 0 stands for expert, the state whose button has just been shown.
    engine().settings().write("isForBeginner", 0);
}

void homePage::buttonExpert() {
    click();
    show(ButtonBeginner, true);
    show(ButtonExpert, false);
    engine().settings().write("isForBeginner", 1);
}

void homePage::buttonWindOn() {
    click();
    show(ButtonWindOn, false);
    show(ButtonWindOff, true);
    engine().settings().write("isWindOn", 0);
}

void homePage::buttonWindOff() {
    click();
    show(ButtonWindOn, true);
    show(ButtonWindOff, false);
    engine().settings().write("isWindOn", 1);
}

void homePage::buttonArcheryMenu() {
    click();
    // Done before the panel is shown, so it opens with the balance the store holds now.
    refreshCoinLabel();
    show(panel_home, false);
    show(panel_Arch_menu, true);
    // Must change with the panels: the back key acts on this name, not on what is visible.
    whereIam = "ArcheryMenu";
}

void homePage::buttonBackFromArcheryMenu() {
    click();
    show(panel_home, true);
    show(panel_Arch_menu, false);
    whereIam = "HomePage";
}

void homePage::buttonTovinVsMurakMenu() {
    click();
    show(panel_home, false);
    show(panel_TvM_menu, true);
    whereIam = "TvMMenu";
}

void homePage::buttonBackFromTvMMenu() {
    click();
    show(panel_home, true);
    show(panel_TvM_menu, false);
    whereIam = "HomePage";
}

void homePage::TvM_doublePlayer() {
    click();
    show(panel_TvM_menu, false);
    show(panel_TVM_multiplay, true);
    whereIam = "TvMMultiplay";
}

void homePage::back_from_multiplayMenu() {
    click();
    show(panel_TvM_menu, true);
    show(panel_TVM_multiplay, false);
    whereIam = "TvMMenu";
}

void homePage::TvM_singlePlayer() {
    click();
    // Stored before launch() so the choice is already in the settings when the duel's scene loads;
    // it stays stored if the launch fails.
    engine().settings().write("isDoublePlayer", 0);
    if (launch("TovinVsMurak", "The duel")) whereIam = "TovinVsMurak";
}

void homePage::TvM_doublePlayerOwnMobile() {
    click();
    engine().settings().write("isDoublePlayer", 1);
    if (launch("TovinVsMurak", "The duel")) whereIam = "TovinVsMurak";
}

void homePage::TvM_doublePlayerOnline() {
    click();
    // Leaves the page through the same keep-list reset as awake(): listed keys keep their values,
    // so coins and purchases stay.
    resetStoredSettings();
    if (launch("TvM_Roomnet", "The online duel")) whereIam = "TvMRoomnet";
}

void homePage::TvM_doublePlayerWifi() {
    click();
    if (launch("TvM_Hostnet", "The local-network duel")) whereIam = "TvMHostnet";
}

void homePage::Arch_start() {
    click();
    if (launch("Archery", "Archery")) whereIam = "Archery";
}

void homePage::buttonTVM_HTP() {
    click();
    show(panel_TvM_menu, false);
    show(panel_TVM_HowToPlay, true);
    show(BodyForTVM_HTP, true);
    // Starts the lesson from its first frame. Closing the lesson midway leaves the flag false,
    // since lesson() sets it only at its end, and update() would then start nothing on reopening.
    if (tvm_howToPlay_script) tvm_howToPlay_script->isTVM_AnimEnd = true;
    whereIam = "TvMHTP";
}

void homePage::buttonBackFromTVMHTP() {
    click();
    show(panel_TvM_menu, true);
    show(panel_TVM_HowToPlay, false);
    // Hiding the figures also stops the lesson, which runs only while they are shown; its frames
    // stay as they were until the next pass calls hideAll().
    show(BodyForTVM_HTP, false);
    whereIam = "TvMMenu";
}

void homePage::Button_archery_HTP() {
    click();
    show(panel_Arch_menu, false);
    show(panel_Arch_HowToPlay, true);
    show(BodyForArch_HTP, true);
    if (arch_howToPlay_script) arch_howToPlay_script->isArchery_AnimEnd = true;
    whereIam = "ArcheryHTP";
}

void homePage::buttonBackFromArchHTP() {
    click();
    show(panel_Arch_menu, true);
    show(panel_Arch_HowToPlay, false);
    show(BodyForArch_HTP, false);
    whereIam = "ArcheryMenu";
}

void homePage::Weapon_store_button() {
    click();
    AdServices::showVideoIfReady(engine());
    show(panel_Arch_menu, false);
    show(panel_Arch_weapon, true);
    engine().settings().refresh();
    // Draws the store from what is known now. Once whereIam says "ArchWeapon", followSettings()
    // redraws it when a later change arrives.
    refreshStore(scene(), "weaponButton", "setAllIcons");
    whereIam = "ArchWeapon";
}

void homePage::back_from_weaponStore() {
    click();
    show(panel_Arch_menu, true);
    show(panel_Arch_weapon, false);
    // Purchases may have changed the balance while the menu was hidden.
    refreshCoinLabel();
    whereIam = "ArcheryMenu";
}

void homePage::Devil_store_button() {
    click();
    AdServices::showVideoIfReady(engine());
    show(panel_Arch_menu, false);
    show(panel_Arch_devil, true);
    engine().settings().refresh();
    refreshStore(scene(), "devilButton", "setAllDevils");
    whereIam = "ArchDevil";
}

void homePage::back_from_devilStore() {
    click();
    show(panel_Arch_menu, true);
    show(panel_Arch_devil, false);
    refreshCoinLabel();
    whereIam = "ArcheryMenu";
}

void homePage::Theme_store_button() {
    click();
    AdServices::showVideoIfReady(engine());
    show(panel_Arch_menu, false);
    show(panel_Arch_theme, true);
    engine().settings().refresh();
    refreshStore(scene(), "themeButton", "setAllButtons");
    whereIam = "ArchTheme";
}

void homePage::back_from_themeStore() {
    click();
    show(panel_Arch_menu, true);
    show(panel_Arch_theme, false);
    refreshCoinLabel();
    whereIam = "ArcheryMenu";
}

void homePage::quitButton() {
    click();
    show(panel_home, false);
    show(panel_Quit_menu, true);
    whereIam = "QuitMenu";
}

void homePage::quitConfirmedNo() {
    click();
    show(panel_home, true);
    show(panel_Quit_menu, false);
    whereIam = "HomePage";
}

void homePage::quitConfirmedYes() {
    click();
    engine().quit();
}

// The names are what the scene's buttons carry as text, so a name changed here must also change
// where the button is built. The lambdas hold `this`, so the operations must not be used after
// this component is gone.
void homePage::declareOperations(Operations& ops) {
    ops.add("buttonSoundOn", [this] { buttonSoundOn(); });
    ops.add("buttonSoundOff", [this] { buttonSoundOff(); });
    ops.add("buttonBeginner", [this] { buttonBeginner(); });
    ops.add("buttonExpert", [this] { buttonExpert(); });
    ops.add("buttonWindOn", [this] { buttonWindOn(); });
    ops.add("buttonWindOff", [this] { buttonWindOff(); });
    ops.add("buttonArcheryMenu", [this] { buttonArcheryMenu(); });
    ops.add("buttonBackFromArcheryMenu", [this] { buttonBackFromArcheryMenu(); });
    ops.add("buttonTovinVsMurakMenu", [this] { buttonTovinVsMurakMenu(); });
    ops.add("buttonTVM_HTP", [this] { buttonTVM_HTP(); });
    ops.add("buttonBackFromTVMHTP", [this] { buttonBackFromTVMHTP(); });
    ops.add("buttonBackFromTvMMenu", [this] { buttonBackFromTvMMenu(); });
    ops.add("quitButton", [this] { quitButton(); });
    ops.add("quitConfirmedYes", [this] { quitConfirmedYes(); });
    ops.add("quitConfirmedNo", [this] { quitConfirmedNo(); });
    ops.add("TvM_doublePlayer", [this] { TvM_doublePlayer(); });
    ops.add("TvM_doublePlayerOnline", [this] { TvM_doublePlayerOnline(); });
    ops.add("TvM_doublePlayerWifi", [this] { TvM_doublePlayerWifi(); });
    ops.add("TvM_doublePlayerOwnMobile", [this] { TvM_doublePlayerOwnMobile(); });
    ops.add("back_from_multiplayMenu", [this] { back_from_multiplayMenu(); });
    ops.add("TvM_singlePlayer", [this] { TvM_singlePlayer(); });
    ops.add("Arch_start", [this] { Arch_start(); });
    ops.add("Weapon_store_button", [this] { Weapon_store_button(); });
    ops.add("back_from_weaponStore", [this] { back_from_weaponStore(); });
    ops.add("Devil_store_button", [this] { Devil_store_button(); });
    ops.add("back_from_devilStore", [this] { back_from_devilStore(); });
    ops.add("Theme_store_button", [this] { Theme_store_button(); });
    ops.add("back_from_themeStore", [this] { back_from_themeStore(); });
    ops.add("Button_archery_HTP", [this] { Button_archery_HTP(); });
    ops.add("buttonBackFromArchHTP", [this] { buttonBackFromArchHTP(); });
}

void homePage::describe(nlohmann::json& fields) const {
    fields["whereIam"] = whereIam;
    fields["gameId"] = gameId;
    fields["testMode"] = testMode;
}

}  // namespace tvm
