/*
 * Builds the front page as a tree of objects: a back canvas with the landscape and lesson texts,
 * lesson figures in the world, and a front canvas with the menus. Small helpers make the repeated
 * pieces and build() joins them. Buttons carry the name of an operation and the object that
 * answers it, often the controller with homePage on it. Object names are a contract too: homePage
 * and the lesson components find their panels, frames and labels by name in start(), which must
 * therefore run after build() has made them. The last lines hand over references that are not
 * looked up by name.
 */
#include "frontend/FrontPageScene.h"

#include <cstdio>

#include "duel/BowTables.h"
#include "frontend/Archery_HTP.h"
#include "frontend/TVM_HTP.h"
#include "frontend/homePage.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiRect.h"
#include "social/ClickSound.h"
#include "social/RateGameScript.h"
#include "social/SocialSharing.h"
#include "social/interstitialAds.h"
#include "social/rewardedVideoAds.h"
#include "store/StorePanels.h"

namespace tvm {
namespace {

const Color kInk = Color::rgb255(59, 36, 16);
const Color kWhite{1, 1, 1, 1};
const Color kGold = Color::rgb255(255, 214, 102);
constexpr Vec2 kWide{300, 72};
constexpr Vec2 kWideMenu{340, 72};
constexpr Vec2 kMenuPanel{660, 500};
constexpr Vec2 kIcon{80, 80};
constexpr Vec2 kToggle{68, 68};

// World layout of the lesson figures: each figure's frames stand where the duel puts its archer.
constexpr Vec3 kTovinFigure{-6.0f, -2.2f, 0};
constexpr Vec3 kMurakFigure{6.0f, -2.2f, 0};
constexpr Vec2 kFigureSize{2.6f, 3.0f};
constexpr Vec2 kBowSize{2.4f, 2.1f};
constexpr Vec2 kFingerSize{0.7f, 1.0f};
// The aiming zones (10..210 and 857..1057 by 10..290 of the 1067 x 600 screen) in world units.
constexpr Vec3 kTovinZone{-7.06f, -2.5f, 0};
// Taking 60 px to one world unit, from the screen's centre: Tovin's zone is centred on (110, 150)
// px, so x = (110 - 533.5) / 60 = -7.06 and y = (150 - 300) / 60 = -2.5. Murak's centre at 957 px
// gives 7.06, and 200 x 280 px gives a size of about 3.33 x 4.66.
constexpr Vec3 kMurakZone{7.06f, -2.5f, 0};
constexpr Vec2 kZoneSize{3.33f, 4.66f};
// The orders rise from zone to body to bow to finger. The bow has one of its own so that its place
// over the body does not hang on which was created first.
constexpr int kZoneOrder = 5;
constexpr int kBodyOrder = 10;
constexpr int kBowOrder = 11;
constexpr int kFingerOrder = 20;

GameObject& sprite(Scene& s, const std::string& name, GameObject& parent, const std::string& image, Vec3 pos, Vec2 size,
                   int order, Color color = {}) {
    GameObject& o = s.createObject(name, &parent);
    o.transform().setLocalPosition(pos);
    auto& r = o.addComponent<SpriteRenderer>(image);
    r.setSize(size);
    r.setSortingOrder(order);
    r.setColor(color);
    return o;
}

// One archer's lesson frames: body frames "<prefix>00".."<prefix>65" and drawn-bow frames
// "<prefix>rope1".."<prefix>rope10", drawn with the art of `art` ("tovin" or "murak").
void lessonFrames(Scene& s, GameObject& figure, const std::string& prefix, const std::string& art, Vec3 at) {
    // The count must agree with BowTables::kBodyFrames, as LessonFigure looks up that many names.
    // One suffix serves both name and art: with prefix "archtovin" and art "tovin", suffix "65"
    // makes object "archtovin65" with picture "tovin_body65". The separate prefix keeps the two
    // lessons' Tovin frames from sharing names.
    for (int k = 0; k < 14; ++k) {
        const std::string suffix = BowTables::bodySuffix(k);
        sprite(s, prefix + suffix, figure, art + "_body" + suffix, at, kFigureSize, kBodyOrder);
    }
    // Names count from 1 while LessonFigure's list counts from 0, so "rope1" is showBow(0). The
    // ten frames start at the figure's place; placeBow() moves a frame when the lesson uses it.
    for (int i = 1; i <= 10; ++i)
        sprite(s, prefix + "rope" + std::to_string(i), figure, art + "_rope" + std::to_string(i), at, kBowSize,
               kBowOrder);
}

// A pointing finger whose fingertip is at its object's position.
void finger(Scene& s, GameObject& parent, const std::string& name) {
    // The named object is an empty holder that the lesson moves; the picture hangs 1.0 * 0.42 =
    // 0.42 units above it, which leaves the tip on the holder's position.
    GameObject& f = s.createObject(name, &parent);
    sprite(s, name + "_hand", f, "finger", {0, kFingerSize.y * 0.42f, 0}, kFingerSize, kFingerOrder);
}

// A full-screen group whose corner-anchored children keep to the window's corners on wide screens.
GameObject& screenGroup(UiBuilder& ui, GameObject& canvas, const std::string& name) {
    GameObject& g = ui.group(canvas, name, {0, 0}, {1067, 600});
    g.getComponent<UiRect>()->stretchToWindow = true;
    return g;
}

// A lesson's panel: its explanation at the top and its back button in the top-left corner.
GameObject& lessonPanel(UiBuilder& ui, GameObject& canvas, GameObject& controller, const std::string& name,
                        const std::string& prefix, const std::string& backOperation, const std::string& text) {
    // `prefix` keeps the child names of the two lessons apart, for example TVM_HTP_Back and
    // Archery_HTP_Back. `name` is what homePage looks up to show or hide the panel.
    GameObject& panel = screenGroup(ui, canvas, name);
    GameObject& card = ui.panel(panel, prefix + "_Card", {0, 195}, {800, 190}, "panel_small");
    ui.label(card, prefix + "_Title", {0, 40}, {640, 40}, "How to shoot", 30, kInk, true);
    ui.label(card, prefix + "_Text", {0, -22}, {640, 72}, text, 20, kInk);
    ui.button(panel, prefix + "_Back", {-463, 230}, {80, 80}, "icon_back", controller, backOperation, {}, 28, {},
              UiAnchor::TopLeft);
    return panel;
}

// A menu panel with its title and a back button bound to `backOperation`.
GameObject& menuPanel(UiBuilder& ui, GameObject& canvas, GameObject& controller, const std::string& name,
                      const std::string& title, const std::string& backOperation) {
    GameObject& p = ui.panel(canvas, name, {0, -12}, kMenuPanel, "panel_frame");
    ui.label(p, name + "_Title", {0, 168}, {440, 50}, title, 40, kInk, true);
    ui.button(p, name + "_Back", {-236, 160}, {72, 72}, "icon_back", controller, backOperation);
    return p;
}

// An icon button with its caption below it, shown and hidden as one.
struct IconButton {
    // Borrowed text, not owned: it must stay alive at least while iconButton() runs, which matters
    // for the sound buttons, whose names are made in local strings.
    const char* name;
    const char* icon;
    const char* operation;
    const char* caption;
    Vec2 pos;
};

GameObject& iconButton(UiBuilder& ui, GameObject& parent, GameObject& target, const IconButton& b, Vec2 size,
                       Color captionColor = kInk, UiAnchor anchor = UiAnchor::Center) {
    GameObject& o = ui.button(parent, b.name, b.pos, size, b.icon, target, b.operation, {}, 28, {}, anchor);
    // An empty caption makes no label; a null one is not allowed, since its first character is
    // read. The label's centre lies 16 px below the button's lower edge: a button 80 high puts it
    // at -(40 + 16) = -56.
    if (*b.caption)
        ui.label(o, std::string(b.name) + "_Caption", {0, -(size.y / 2 + 16)}, {170, 26}, b.caption, 19, captionColor,
                 true);
    return o;
}

}  // namespace

void FrontPageScene::build(Scene& s) {
    GameObject& camera = s.createObject("Main Camera");
    camera.addComponent<Camera>().backgroundColor = Color::rgb255(58, 32, 64);

    GameObject& controller = s.createObject("FrontPageController");
    // Kept for the end of build(), when the sound buttons and the coin label it needs exist.
    homePage& page = controller.addComponent<homePage>();

    GameObject& click = s.createObject(ClickSound::kName);
    click.addComponent<AudioSource>().clip = "click";
    s.createObject("CoinSound").addComponent<AudioSource>().clip = "coins";

    GameObject& ads = s.createObject("AdsManager");
    ads.addComponent<interstitialAds>();
    // homePage finds this component by type, and the watch button below calls it through the
    // object `ads`; the reference is kept to fill in its button and coin labels.
    rewardedVideoAds& rewarded = ads.addComponent<rewardedVideoAds>();
    GameObject& social = s.createObject("SocialManager");
    social.addComponent<SocialSharing>();
    social.addComponent<RateGameScript>();

    UiBuilder ui(s);

    // Behind the world: the landscape and the lesson panels, so the lesson figures stand in front.
    GameObject& back = ui.canvas("BackCanvas", -1);
    // Painted 130 px beyond the 16:9 screen above and below, for taller screens.
    ui.image(back, "Background", {0, 0}, {1350, 860}, "front_background").getComponent<Image>()->fillsWindow = true;

    GameObject& tvmHtp = lessonPanel(ui, back, controller, homePage::Names::kTvMLesson, "TVM_HTP", "buttonBackFromTVMHTP",
                                     "Press inside the zone beside your archer. Drag down to aim higher, drag away "
                                     "from your opponent to draw harder, and let go to shoot. Hit the other archer "
                                     "ten times to win.");
    // The two readouts hang on the monitor picture and the captions on the panel, but as the
    // monitor stands at x = 0 both use the same columns, -39 and 63. The captions sit just under
    // the monitor, whose lower edge is at 40 - 45 = -5. The readouts' names come from TVM_HTP,
    // whose start() looks them up.
    GameObject& monitor = ui.image(tvmHtp, "HTP_Monitor", {0, 40}, {220, 90}, "speed_angle_monitor");
    ui.label(monitor, TVM_HTP::kSpeedText, {-39, -8}, {62, 34}, "0", 26, kWhite, true);
    ui.label(monitor, TVM_HTP::kAngleText, {63, -8}, {62, 34}, "0", 26, kWhite, true);
    ui.label(tvmHtp, "HTP_Speed_Caption", {-39, -20}, {120, 26}, "Speed", 20, kGold, true);
    ui.label(tvmHtp, "HTP_Angle_Caption", {63, -20}, {120, 26}, "Angle", 20, kGold, true);

    lessonPanel(ui, back, controller, homePage::Names::kArcheryLesson, "Archery_HTP", "buttonBackFromArchHTP",
                "Press beside Tovin, drag down to aim higher and to the left to draw harder, then let go. "
                "Your arrow flies through every devil it meets: you have 25 arrows.");

    // The lesson figures, in the world; each lesson runs only while its figures are shown.
    GameObject& duelFigures = s.createObject(homePage::Names::kTvMLessonFigures);
    duelFigures.addComponent<TVM_HTP>();
    sprite(s, "TovinZone", duelFigures, "aim_zone", kTovinZone, kZoneSize, kZoneOrder, {1, 1, 1, 1});
    sprite(s, "MurakZone", duelFigures, "aim_zone", kMurakZone, kZoneSize, kZoneOrder, {1, 1, 1, 1});
    // The prefixes here and for the archery figure below must be the ones each lesson's start()
    // passes to lookUp(); a different one would leave the figure without its frames.
    lessonFrames(s, duelFigures, "tovin", "tovin", kTovinFigure);
    lessonFrames(s, duelFigures, "murak", "murak", kMurakFigure);
    finger(s, duelFigures, TVM_HTP::kFinger1);
    finger(s, duelFigures, TVM_HTP::kFinger2);

    GameObject& archeryFigure = s.createObject(homePage::Names::kArcheryLessonFigure);
    archeryFigure.addComponent<Archery_HTP>();
    sprite(s, "ArchZone", archeryFigure, "aim_zone", kTovinZone, kZoneSize, kZoneOrder, {1, 1, 1, 1});
    lessonFrames(s, archeryFigure, "archtovin", "tovin", kTovinFigure);
    finger(s, archeryFigure, Archery_HTP::kFinger);

    // In front of the world: the menus.
    GameObject& front = ui.canvas("Canvas", 0);

    GameObject& home = screenGroup(ui, front, homePage::Names::kHome);
    ui.image(home, "Title", {0, 192}, {620, 150}, "title_logo");
    ui.image(home, "HomeTovin", {-330, -35}, {236, 260}, "front_tovin");
    ui.image(home, "HomeMurak", {330, -35}, {236, 260}, "front_murak");
    ui.button(home, "Button_Duel", {0, 40}, kWide, "button_wide_blue", controller, "buttonTovinVsMurakMenu",
              "Tovin Vs Murak", 28, kWhite);
    ui.button(home, "Button_Archery", {0, -45}, kWide, "button_wide_red", controller, "buttonArcheryMenu", "Archery",
              28, kWhite);
    ui.button(home, "Button_Quit", {0, -130}, kWide, "button_wide", controller, "quitButton", "Quit", 28, kInk);

    // Coins and the rewarded video, top left; sharing, the social page and rating, bottom left.
    GameObject& coinBar = ui.panel(home, "HomeCoinBar", {-398, 232}, {190, 56}, "hud_plate", Color{1, 1, 1, 1}, false);
    coinBar.getComponent<UiRect>()->anchor = UiAnchor::TopLeft;
    ui.image(coinBar, "HomeCoinIcon", {-62, 0}, {40, 40}, "coin_small");
    Label& homeCoins = ui.label(coinBar, "HomeCoin", {24, 0}, {120, 40}, "0", 28, kGold, true, TextAlign::Left);
    // Aimed at the ads object, not the controller, so the press reaches ShowRewardBasedAd there.
    // The caption hangs on the button and disappears with it.
    GameObject& watch =
        iconButton(ui, home, ads, {"Button_WatchAd", "icon_watch_ad", "ShowRewardBasedAd", "+20 coins", {-455, 150}},
                   {84, 84}, kGold, UiAnchor::TopLeft);
    for (const IconButton& b :
         {IconButton{"Button_Share", "icon_share", "button_cover_share", "Share", {-463, -222}},
          IconButton{"Button_Social", "icon_social", "button_cover_facebook", "Follow", {-373, -222}},
          IconButton{"Button_Rate", "icon_rate", "rateGameInFrontPage", "Rate", {-283, -222}}})
        iconButton(ui, home, social, b, {72, 72}, kWhite, UiAnchor::BottomLeft);

    // Holds the beginner and wind toggles besides the ways into a duel. Each toggle is two buttons
    // in one place, both made here; homePage::showToggles() later hides one according to the
    // stored setting. A button's picture tells the present state, and its operation switches to
    // the other.
    GameObject& duelMenu =
        menuPanel(ui, front, controller, homePage::Names::kTvMMenu, "Tovin Vs Murak", "buttonBackFromTvMMenu");
    ui.button(duelMenu, "Button_SinglePlayer", {0, 100}, kWideMenu, "button_wide_blue", controller, "TvM_singlePlayer",
              "Against the computer", 24, kWhite);
    ui.button(duelMenu, "Button_TwoPlayers", {0, 28}, kWide, "button_wide_red", controller, "TvM_doublePlayer",
              "Two players", 26, kWhite);
    ui.button(duelMenu, "Button_TVM_HTP", {0, -44}, kWide, "button_wide", controller, "buttonTVM_HTP", "How to play",
              26, kInk);
    // Each pair shares one place: exactly one of the two is shown.
    for (const IconButton& b :
         {IconButton{homePage::Names::kBeginner, "icon_beginner", "buttonBeginner", "Beginner", {-170, -128}},
          IconButton{homePage::Names::kExpert, "icon_expert", "buttonExpert", "Expert", {-170, -128}},
          IconButton{homePage::Names::kWindOn, "icon_wind_on", "buttonWindOn", "Wind on", {0, -128}},
          IconButton{homePage::Names::kWindOff, "icon_wind_off", "buttonWindOff", "Wind off", {0, -128}}})
        iconButton(ui, duelMenu, controller, b, kToggle);

    GameObject& multiplay =
        menuPanel(ui, front, controller, homePage::Names::kMultiplayMenu, "Two players", "back_from_multiplayMenu");
    ui.button(multiplay, "Button_OwnMobile", {0, 100}, kWide, "button_wide_blue", controller,
              "TvM_doublePlayerOwnMobile", "On this screen", 26, kWhite);
    ui.button(multiplay, "Button_Online", {0, 28}, kWide, "button_wide_red", controller, "TvM_doublePlayerOnline",
              "Online", 26, kWhite);
    ui.button(multiplay, "Button_Wifi", {0, -44}, kWide, "button_wide", controller, "TvM_doublePlayerWifi",
              "Local network", 26, kInk);

    GameObject& archMenu =
        menuPanel(ui, front, controller, homePage::Names::kArcheryMenu, "Archery", "buttonBackFromArcheryMenu");
    ui.image(archMenu, "ArcheryMenuCoinIcon", {-70, 118}, {44, 44}, "coin_small");
    Label& coins = ui.label(archMenu, "ArcheryMenuCoin", {40, 118}, {180, 44}, "0", 32, kInk, true, TextAlign::Left);
    ui.button(archMenu, "Button_ArcheryStart", {0, 30}, kWide, "button_wide_red", controller, "Arch_start", "Play", 30,
              kWhite);
    for (const IconButton& b :
         {IconButton{"Button_WeaponStore", "icon_weapon_store", "Weapon_store_button", "Weapons", {-195, -85}},
          IconButton{"Button_DevilStore", "icon_devil_store", "Devil_store_button", "Devils", {-65, -85}},
          IconButton{"Button_ThemeStore", "icon_theme_store", "Theme_store_button", "Themes", {65, -85}},
          IconButton{"Button_Archery_HTP", "icon_help", "Button_archery_HTP", "How to play", {195, -85}}})
        iconButton(ui, archMenu, controller, b, kIcon);

    // Made with ui.panel() directly, as it has no back button: No returns to the home page, and
    // the back key counts as Yes (see homePage::update()).
    GameObject& quit = ui.panel(front, homePage::Names::kQuitMenu, {0, 0}, {480, 270}, "panel_small");
    ui.label(quit, "Quit_Question", {0, 48}, {400, 50}, "Leave the game?", 34, kInk, true);
    ui.button(quit, "Button_QuitYes", {-100, -52}, {180, 64}, "button_wide_red", controller, "quitConfirmedYes", "Yes",
              28, kWhite);
    ui.button(quit, "Button_QuitNo", {100, -52}, {180, 64}, "button_wide_blue", controller, "quitConfirmedNo", "No", 28,
              kWhite);

    StorePanels::build(ui, front, controller);

    // The sound toggle sits on four panels; entry i of the on-list pairs with entry i of the off-list.
    // In the corners (the home page's, the archery menu's opposite its back button) it goes without
    // a caption.
    const struct {
        GameObject* panel;
        Vec2 pos;
        UiAnchor anchor;
        bool captioned;
    } soundSpots[] = {
        {&home, {463, 230}, UiAnchor::TopRight, false},
        {&duelMenu, {170, -128}, UiAnchor::Center, true},
        {&multiplay, {0, -128}, UiAnchor::Center, true},
        {&archMenu, {236, 160}, UiAnchor::Center, false},
    };
    // Numbers the object names from 1, so that the four panels' buttons differ: Button_SoundOn1
    // and Button_SoundOff1 on the home page, up to 4 on the archery menu.
    int n = 1;
    for (const auto& spot : soundSpots) {
        const std::string i = std::to_string(n++);
        // Named strings rather than temporaries, because IconButton keeps only their c_str()
        // pointers.
        const std::string onName = "Button_SoundOn" + i, offName = "Button_SoundOff" + i;
        const bool captioned = spot.captioned;
        GameObject& on =
            iconButton(ui, *spot.panel, controller,
                       {onName.c_str(), "icon_sound_on", "buttonSoundOn", captioned ? "Sound on" : "", spot.pos},
                       kToggle, kInk, spot.anchor);
        GameObject& off =
            iconButton(ui, *spot.panel, controller,
                       {offName.c_str(), "icon_sound_off", "buttonSoundOff", captioned ? "Sound off" : "", spot.pos},
                       kToggle, kInk, spot.anchor);
        // Both lists grow in the same pass, which keeps their entries paired. homePage shows one
        // whole list and hides the other, so the four panels agree whichever button was pressed.
        page.ButtonSoundOn.push_back(&on);
        page.ButtonSoundOff.push_back(&off);
    }
    page.ArcheryMenuCoin = &coins;
    rewarded.btn_watchAd = &watch;
    // Both coin labels go here, and homePage::refreshCoinLabel() also walks this list, so the home
    // page's label is updated by it though homePage holds no pointer of its own to it.
    rewarded.coinText = {&homeCoins, &coins};
}

}  // namespace tvm
