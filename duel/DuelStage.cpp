#include "duel/DuelStage.h"

#include <iterator>
#include <tuple>
#include <utility>

#include "duel/ArrowTrail.h"
#include "duel/BowTables.h"
#include "duel/HitFlinch.h"
#include "duel/HitImpact.h"
#include "duel/Indication.h"
#include "duel/LifeBarTrail.h"
#include "duel/NetDuelPause.h"
#include "duel/NetDuelVariables.h"
#include "duel/SceneKit.h"
#include "duel/ScorePop.h"
#include "duel/WindGauge.h"
#include "duel/bloodWaterAnim.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiRect.h"

namespace tvm {
namespace {

// Where each archer's figure stands (its picture's centre; soles on the bank at y = -3.7).
constexpr Vec3 kTovinFigure{-6.0f, -2.2f, 0};
constexpr Vec3 kMurakFigure{6.0f, -2.2f, 0};
// Each archer's body: the box the figure fills from the soles to the top of the head, which is
// also where the expert computer's shots come down with the wind off.
constexpr Vec2 kBodySize{1.05f, 1.85f};
constexpr Vec3 kTovinBody{-5.925f, -2.775f, 0};
constexpr Vec3 kMurakBody{5.925f, -2.775f, 0};
// The arrows' pictures are 1.1 units long with the point 0.55 ahead of the centre.
constexpr float kArrowHead = 0.55f;
constexpr float kArrowHeadRadius = 0.05f;

const char* const kBodyNames[BowTables::kBodyFrames] = {"00", "05", "10", "15", "20", "25", "30",
                                                        "35", "40", "45", "50", "55", "60", "65"};

// One archer: the body collider, the standing figure, the fourteen body frames and the ten
// drawn and ten released bow frames, all under one root that the archer's own arrow ignores.
GameObject& archer(Scene& scene, const std::string& root, const std::string& prefix, Vec3 figure, Vec3 body,
                   const BowTables::Row& bowX, const BowTables::Row& bowY, const BowTables::Row& bowRotation) {
    GameObject& r = scene.createObject(root);
    GameObject& b = scene.createObject(root + "Body", &r);
    b.setTag("Body");
    b.transform().setPosition(body);
    b.addComponent<BoxCollider2D>(kBodySize);
    SceneKit::sprite(scene, prefix + "idle", prefix + "_idle", figure, SceneKit::kOrderArcher, &r);
    SceneKit::sprite(scene, prefix + "flinch", prefix + "_flinch", figure, SceneKit::kOrderArcher, &r);
    auto& flinch = r.addComponent<HitFlinch>();
    flinch.flinchName = prefix + "flinch";
    flinch.idleName = prefix + "idle";
    flinch.prefix = prefix;
    for (const char* n : kBodyNames) SceneKit::sprite(scene, prefix + n, prefix + "_body" + n, figure, SceneKit::kOrderArcher, &r);
    const Vec3 grip{bowX[0], bowY[0], 0};
    for (int i = 1; i <= BowTables::kDrawFrames; ++i) {
        SceneKit::sprite(scene, prefix + "rope" + std::to_string(i), prefix + "_rope" + std::to_string(i), grip, SceneKit::kOrderBow, &r)
            .transform()
            .setRotation(bowRotation[0]);
        SceneKit::sprite(scene, prefix + "stable" + std::to_string(i), prefix + "_stable" + std::to_string(i), grip, SceneKit::kOrderBow,
               &r)
            .transform()
            .setRotation(bowRotation[0]);
    }
    return r;
}

// An arrow: moved by setting its position, its collider a small circle at the point, blind to
// its own archer.
GameObject& arrow(Scene& scene, const std::string& name, const std::string& image, Vec3 start, float headX,
                  GameObject& ownArcher) {
    GameObject& o = SceneKit::sprite(scene, name, image, start, SceneKit::kOrderArrow);
    auto& body = o.addComponent<Rigidbody2D>();
    body.movedByPosition = true;
    body.ignoredObjects.push_back(&ownArcher);
    auto& head = o.addComponent<CircleCollider2D>(kArrowHeadRadius);
    head.offset = {headX, 0};
    return o;
}

GameObject& popUp(Scene& scene, const std::string& name, float height, double popSpeed, double upperLimit) {
    GameObject& o = scene.createObject(name);
    auto& text = o.addComponent<TextRenderer>("0", height);
    text.setBold(true);
    // A dark ring keeps the white numbers readable on every theme's sky.
    text.setOutline(DuelStage::kOutline, 0.09f);
    text.setSortingOrder(SceneKit::kOrderPopUp);
    auto& pop = o.addComponent<ScorePop>();
    pop.popSpeed = popSpeed;
    pop.upperLimit = upperLimit;
    return o;
}

// A side's life bar, name and score at the top of the screen. The bar object is a pivot at the
// end the bar keeps; its x scale is the bar's length in canvas pixels.
void hud(UiBuilder& ui, GameObject& canvas, const std::string& side, const std::string& title, Vec2 at, UiAnchor anchor,
         const std::string& fill, float keptEnd, const std::string& barName, const std::string& nameName,
         const std::string& scoreName) {
    GameObject& group = ui.group(canvas, side + "Hud", at, {440, 70}, anchor);
    group.transform().setLocalScale({0.8f, 0.8f, 1});
    ui.image(group, "lifebar_" + side + "_frame", {0, 12}, {440, 28}, "life_bar_frame");
    // Behind the bar, a pale trail that drains away after a hit.
    GameObject& trail = canvas.scene().createObject("lifebar_" + side + "_trail", &group);
    trail.transform().setLocalPosition({keptEnd, 12, 0});
    trail.transform().setLocalScale({428, 1, 1});
    ui.image(trail, "lifebar_" + side + "_trailfill", {keptEnd < 0 ? 0.5f : -0.5f, 0}, {1, 20}, "white_square",
             Color::rgb255(255, 236, 170));
    trail.addComponent<LifeBarTrail>().barName = barName;
    GameObject& bar = canvas.scene().createObject(barName, &group);
    bar.transform().setLocalPosition({keptEnd, 12, 0});
    bar.transform().setLocalScale({428, 1, 1});
    ui.image(bar, "lifebar_" + side + "_fill", {keptEnd < 0 ? 0.5f : -0.5f, 0}, {1, 20}, fill);
    // A notch at every point of life over the bar, so what is left reads as a count too.
    ui.image(group, "lifebar_" + side + "_notches", {0, 12}, {440, 28}, "life_bar_notches");
    const bool left = keptEnd < 0;
    // The name (up to the 16 letters a player may type for a networked duel) gets the larger part.
    DuelStage::onLandscape(ui.label(group, nameName, {left ? -90.f : 90.f, -24}, {250, 34}, title, 26,
                                    DuelStage::kCream, true, left ? TextAlign::Left : TextAlign::Right));
    DuelStage::onLandscape(ui.label(group, scoreName, {left ? 130.f : -130.f, -24}, {170, 34}, "0", 28,
                                    DuelStage::kGold, true, left ? TextAlign::Right : TextAlign::Left));
}

}  // namespace


Label& DuelStage::onLandscape(Label& label) {
    label.outlineColor = kOutline;
    label.outlineWidth = 0.1f;
    return label;
}

namespace {

// The players' colours on the game-over panel of a networked duel, and the winner line's.
const Color kBlue = Color::rgb255(36, 78, 160);
const Color kRed = Color::rgb255(160, 30, 30);
const Color kWinner = Color::rgb255(176, 38, 30);

}  // namespace

GameObject& DuelStage::camera(Scene& scene, Color sky) {
    GameObject& cam = scene.createObject("Main Camera");
    cam.transform().setPosition({0, 0, -10});
    auto& camera = cam.addComponent<Camera>();
    camera.orthographicSize = 5;
    camera.backgroundColor = sky;
    return cam;
}

GameObject& DuelStage::landscape(Scene& scene, int theme) {
    const std::string n = std::to_string(theme);
    GameObject& bg = SceneKit::sprite(scene, "background" + n, "duel_bg" + n, {0, 0, 0}, SceneKit::kOrderBackground);
    auto& art = *bg.getComponent<SpriteRenderer>();
    art.setSize(Vec2{kLandscapeWidth, kLandscapeHeight});
    art.setFillsView(true);  // the landscape goes on at every screen shape
    art.setLoadedWhenShown(true);
    bg.setActive(false);
    return bg;
}

GameObject& DuelStage::effect(Scene& scene, const std::string& name, const std::string& frames, double frameTime) {
    GameObject& o = SceneKit::sprite(scene, name, frames + "1", {0, 0, 0}, SceneKit::kOrderEffect);
    auto& anim = o.addComponent<bloodWaterAnim>();
    for (int i = 1; i <= 6; ++i) anim.bloodSprites.push_back(frames + std::to_string(i));
    anim.frameTime = frameTime;
    anim.nosOfsprite = 6;
    return o;
}

std::vector<GameObject*> DuelStage::cameraAndBackgrounds(Scene& scene) {
    camera(scene, Color::rgb255(40, 24, 30));
    std::vector<GameObject*> backgrounds;
    for (int i = 0; i < kThemes; ++i) backgrounds.push_back(&landscape(scene, i));
    return backgrounds;
}

// Both banks (top at y = -3.7 beyond |x| = 4.3), the river between them with its surface at
// y = -4.3, stones in the river, and walls and a roof far outside the view, so that every path,
// however fast or high, meets a collider. The banks are rock under their grass: an arrow landing
// there raises dust like a stone.
void DuelStage::field(Scene& scene, const std::string& edgeTag) {
    SceneKit::solid(scene, "TovinBank", "Stone", {-8.15f, -4.85f, 0}, {7.7f, 2.3f});
    SceneKit::solid(scene, "MurakBank", "Stone", {8.15f, -4.85f, 0}, {7.7f, 2.3f});
    GameObject& waterLine = SceneKit::sprite(scene, "WaterLine", "water_line", {0, -4.34f, 0}, SceneKit::kOrderWater);
    waterLine.setTag("WaterLine");
    auto& surface = waterLine.addComponent<BoxCollider2D>(Vec2{8.6f, 1.7f});
    surface.offset = {0, -0.81f};
    const std::vector<Vec2> rock{{-0.39f, -0.33f}, {-0.41f, -0.15f}, {-0.25f, 0.15f}, {-0.11f, 0.27f},
                                 {0.13f, 0.27f},   {0.29f, 0.15f},   {0.41f, -0.15f}, {0.39f, -0.33f}};
    for (Vec3 at : {Vec3{-2.1f, -4.0f, 0}, Vec3{1.0f, -4.04f, 0}, Vec3{3.0f, -3.98f, 0}}) {
        GameObject& s = SceneKit::sprite(scene, "Stone", "stone", at, SceneKit::kOrderStone);
        s.setTag("Stone");
        s.addComponent<PolygonCollider2D>(rock);
    }
    SceneKit::solid(scene, "FieldEdgeLeft", edgeTag, {-12.5f, 17, 0}, {1, 46});
    SceneKit::solid(scene, "FieldEdgeRight", edgeTag, {12.5f, 17, 0}, {1, 46});
    SceneKit::solid(scene, "FieldEdgeTop", edgeTag, {0, 40.5f, 0}, {26, 1});
}

DuelStage::Archers DuelStage::archers(Scene& scene) {
    GameObject& tovin = archer(scene, "Tovin", "tovin", kTovinFigure, kTovinBody, BowTables::tovin_bowXposition,
                               BowTables::tovin_bowYposition, BowTables::tovin_bowZrotation);
    GameObject& murak = archer(scene, "Murak", "murak", kMurakFigure, kMurakBody, BowTables::murak_bowXposition,
                               BowTables::murak_bowYposition, BowTables::murak_bowZrotation);
    return {&tovin, &murak};
}

GameObject& DuelStage::arrowTrail(Scene& scene, GameObject& arrow, const std::vector<std::string>& looks,
                                  int arrowOrder) {
    GameObject& o = scene.createObject(arrow.name() + "Trail");
    auto& trail = o.addComponent<ArrowTrail>();
    trail.arrow = &arrow;
    // The plain arrow's pale streak, then fire, gold and ice for the power arrows, as their tips.
    const Color colours[] = {Color{1, 0.97f, 0.88f, 0.6f}, Color::rgb255(255, 96, 24, 215),
                             Color::rgb255(255, 206, 72, 215), Color::rgb255(120, 214, 255, 215)};
    for (std::size_t i = 0; i < looks.size() && i < std::size(colours); ++i)
        trail.looks.push_back({looks[i], colours[i], i == 0 ? 0.6f : 1.f});
    GameObject& streak = SceneKit::sprite(scene, o.name() + "Streak", "arrow_trail", {0, 0, 0}, arrowOrder - 1, &o);
    streak.getComponent<SpriteRenderer>()->setSize(Vec2{ArrowTrail::kPictureLength, 0.28f});
    streak.setActive(false);
    trail.streak = &streak;
    return o;
}

GameObject& DuelStage::tovinArrow(Scene& scene, GameObject& tovin) {
    GameObject& o = arrow(scene, DuelStage::Names::kTovinArrow, "tovin_arrow",
                          {BowTables::tovin_arrowXposition[0], BowTables::tovin_arrowYposition[0], 0}, kArrowHead, tovin);
    arrowTrail(scene, o, tovinArrowLooks(), SceneKit::kOrderArrow);
    return o;
}

GameObject& DuelStage::murakArrow(Scene& scene, GameObject& murak) {
    GameObject& o = arrow(scene, DuelStage::Names::kMurakArrow, "murak_arrow",
                          {BowTables::murak_arrowXposition[0], BowTables::murak_arrowYposition[0], 0}, -kArrowHead, murak);
    arrowTrail(scene, o, murakArrowLooks(), SceneKit::kOrderArrow);
    return o;
}

std::vector<std::string> DuelStage::tovinArrowLooks() {
    return {"tovin_arrow", "tovin_arrow_power1", "tovin_arrow_power2", "tovin_arrow_power3"};
}

std::vector<std::string> DuelStage::murakArrowLooks() {
    return {"murak_arrow", "murak_arrow_power1", "murak_arrow_power2", "murak_arrow_power3"};
}

std::vector<GameObject*> DuelStage::effectsMarkerAndWind(Scene& scene) {
    effect(scene, DuelStage::Names::kBlood, "blood", 0.07);
    effect(scene, DuelStage::Names::kWaterSplash, "splash", 0.09);
    effect(scene, DuelStage::Names::kStoneDust, "dust", 0.09);
    popUp(scene, DuelStage::Names::kHitPoint, 0.45f, 1.2, 1.2);
    GameObject& impact = scene.createObject("HitImpact");
    auto& weight = impact.addComponent<HitImpact>();
    weight.flash = &SceneKit::sprite(scene, "HitFlash", "hit_flash", {0, 0, 0}, SceneKit::kOrderEffect + 1);
    weight.flash->getComponent<SpriteRenderer>()->setSize(Vec2{1, 1});
    weight.flash->setActive(false);
    popUp(scene, DuelStage::Names::kExtraPoints, 0.6f, 1.0, 1.5);

    GameObject& marker = SceneKit::sprite(scene, DuelStage::Names::kIndication, "indication", {-6, -0.5f, 0}, SceneKit::kOrderMarker);
    auto& bob = marker.addComponent<Indication>();
    bob.speed = 0.8;
    bob.yPos = -0.5;
    bob.highestY = -0.5;
    bob.lowestY = -0.9;

    // The wind at the top centre: the bar grows from the frame's centre tick, its length (x scale
    // 27.5 to 52) times the fill's width giving up to 1.67 units, half the frame; the ruler under
    // it has a tick where the bar ends for each strength 1 to 8. The arrow above points the way
    // the wind blows, the strength as a number at its tail, and the bar's chevrons point with it.
    GameObject& windFrame =
        SceneKit::sprite(scene, "windbar_frame", "wind_bar_frame", {0, 4.25f, 0}, SceneKit::kOrderWind);
    windFrame.getComponent<SpriteRenderer>()->setSize(Vec2{3.667f, 0.5f});
    GameObject& windBar = scene.createObject(DuelStage::Names::kWindBar);
    windBar.transform().setPosition({0, 4.3f, 0});
    windBar.transform().setLocalScale({0, 0, 0});
    GameObject& fill = SceneKit::sprite(scene, "windbar_fill", "wind_bar_fill", {0, 0, 0}, SceneKit::kOrderWind + 1, &windBar);
    fill.transform().setLocalPosition({0.016f, 0, 0});
    fill.getComponent<SpriteRenderer>()->setSize(Vec2{0.03205f, 0.004667f});
    windBar.addComponent<WindGauge>().numberName = "windstrength";
    GameObject& mark = SceneKit::sprite(scene, DuelStage::Names::kWindDirection, "wind_mark", {0, 4.72f, 0}, SceneKit::kOrderWind + 2);
    mark.getComponent<SpriteRenderer>()->setSize(Vec2{0.6f, 0.45f});
    mark.transform().setLocalScale({0, 0, 0});
    GameObject& number = scene.createObject("windstrength", &mark);
    number.transform().setLocalPosition({-0.58f, -0.01f, 0});
    auto& text = number.addComponent<TextRenderer>("", 0.42f);
    text.setBold(true);
    text.setColor(Color::rgb255(236, 252, 255));
    text.setOutline(Color::rgb255(14, 58, 80), 0.12f);
    text.setSortingOrder(SceneKit::kOrderWind + 2);
    return {&marker, &windFrame, &windBar, &mark};
}

void DuelStage::sounds(Scene& scene) {
    SceneKit::sound(scene, DuelStage::Names::kArrowCastSound, "arrow_cast");
    SceneKit::sound(scene, "HitSound", "arrow_hit");
    SceneKit::sound(scene, "WaterSplashSound", "water_splash");
    SceneKit::sound(scene, "StoneHitSound", "stone_hit");
    SceneKit::sound(scene, DuelStage::Names::kGameOverSound, "game_over");
    SceneKit::sound(scene, DuelStage::Names::kVictorySound, "victory");
    SceneKit::sound(scene, DuelStage::Names::kPowerArrowSound, "power_arrow");
    SceneKit::sound(scene, PauseMenu::Names::kClickSound, "click");
}

GameObject& DuelStage::interface(UiBuilder& ui, const std::string& canvasName, GameObject& powerArrows,
                                 GameObject& pause) {
    GameObject& canvas = ui.canvas(canvasName);

    hud(ui, canvas, "tovin", "TOVIN", {-341.5f, 265}, UiAnchor::TopLeft, "life_bar_fill_blue", -214,
        Names::kTovinLifeBar, Names::kTovinName, Names::kTovinScore);
    hud(ui, canvas, "murak", "MURAK", {341.5f, 265}, UiAnchor::TopRight, "life_bar_fill_red", 214,
        Names::kMurakLifeBar, Names::kMurakName, Names::kMurakScore);

    // Power arrows under each side's bar; a used-up button leaves its empty slot behind.
    for (int i = 1; i <= 3; ++i) {
        const float dx = 64.f * float(i - 1);
        const std::string n = std::to_string(i);
        ui.image(canvas, "tovinarrowslot" + n, {-493.5f + dx, 185}, {56, 56}, "power_button_used", {},
                 UiAnchor::TopLeft);
        ui.button(canvas, "tovinarrowbutton" + n, {-493.5f + dx, 185}, {56, 56}, "power_button_tovin" + n, powerArrows,
                  "tovinarrow" + n + "_pressed", {}, 28, {}, UiAnchor::TopLeft);
        ui.image(canvas, "murakarrowslot" + n, {493.5f - dx, 185}, {56, 56}, "power_button_used", {},
                 UiAnchor::TopRight);
        ui.button(canvas, "murakarrowbutton" + n, {493.5f - dx, 185}, {56, 56}, "power_button_murak" + n, powerArrows,
                  "murakarrow" + n + "_pressed", {}, 28, {}, UiAnchor::TopRight);
    }

    // The speed and angle readout; its number slots sit at (40, 36) and (142, 36), 62 x 34.
    GameObject& monitor = ui.image(canvas, DuelStage::Names::kSpeedAngleMonitor, {0, 190}, {220, 90}, "speed_angle_monitor");
    ui.label(monitor, DuelStage::Names::kSpeedText, {-39, -8}, {62, 34}, "0", 24, kCream, true);
    ui.label(monitor, DuelStage::Names::kAngleText, {63, -8}, {62, 34}, "0", 24, kCream, true);

    ui.button(canvas, PauseMenu::Names::kPauseButton, {-150, 190}, {56, 56}, "icon_pause", pause, "pauseButtonPressed");
    ui.button(canvas, PauseMenu::Names::kQuitButton, {150, 190}, {56, 56}, "icon_quit", pause, "quitButtonPressed");
    return canvas;
}

GameObject& DuelStage::networkInterface(UiBuilder& ui, GameObject& powerArrows, GameObject& pause, Label*& tovinName,
                                        Label*& murakName) {
    GameObject& canvas = interface(ui, "DuelCanvas", powerArrows, pause);
    for (auto [name, label] : {std::pair{Names::kTovinName, &tovinName}, std::pair{Names::kMurakName, &murakName}})
        if (GameObject* o = canvas.scene().find(name)) *label = o->getComponent<Label>();
    return canvas;
}

GameObject& DuelStage::networkMenus(UiBuilder& ui, GameObject& canvas, GameObject& pause, NetDuelVariables& variables,
                                    NetDuelPause& pauseScript) {
    const Color ink = kInk;
    GameObject& resume = overlay(ui, canvas, NetDuelPause::kResumePanel, "panel_small", {500, 260});
    ui.label(resume, "resumeTitle", {0, 72}, {400, 44}, "Paused", 34, ink, true);
    ui.label(resume, "resumeText", {0, 26}, {420, 40}, "The other player waits for you", 22, ink);
    wideButton(ui, resume, "Button_resume", {-105, -60}, "button_wide_blue", pause, "resumeButtonPressed", "Resume",
               {0.85f, 0.85f});
    wideButton(ui, resume, "Button_home", {105, -60}, "button_wide", pause, "homeButtonPressed", "Leave",
               {0.85f, 0.85f});

    GameObject& paused = overlay(ui, canvas, "PausedPanel", "panel_small", {560, 260});
    variables.pausedPanel = &paused;
    variables.pausePanelText = &ui.label(paused, "PausePanelText", {0, 34}, {480, 104}, "", 26, ink, true);
    wideButton(ui, paused, "Button_otherPausePanel_quit", {0, -64}, "button_wide_red", pause,
               "button_otherPausePanel_quit", "Leave", {0.85f, 0.85f});
    GameObject& otherQuit = question(ui, canvas, "OtherPausePanelQuitMenu", "otherPauseQuitTitle", "Leave the duel?",
                                     pause, "Button_otherPausePanelQuit_yes", "button_otherPausePanelQuit_yes",
                                     "Button_otherPausePanelQuit_no", "button_otherPausePanelQuit_no");
    variables.otherPlayerPauseQuitMenu = &otherQuit;
    pauseScript.otherPlayerPauseQuitMenu = &otherQuit;

    question(ui, canvas, PauseMenu::Names::kQuitMenu, "quitTitle", "Leave the duel?", pause, "Button_quit_yes", "quit_yes_Pressed",
             "Button_quit_no", "quit_no_Pressed");

    GameObject& over = overlay(ui, canvas, PauseMenu::Names::kGameOverMenu, "panel_frame", {640, 470});
    ui.label(over, "gameoverTitle", {0, 164}, {540, 44}, "Game Over", 36, ink, true);
    ui.label(over, "Text_whoWins", {0, 118}, {520, 50}, "", 38, kWinner, true);
    pauseScript.player1Name = &ui.label(over, "player1Name", {-140, 62}, {260, 36}, "", 28, kBlue, true);
    pauseScript.player2Name = &ui.label(over, "player2Name", {140, 62}, {260, 36}, "", 28, kRed, true);
    ui.label(over, "Text_player1_score", {-140, 20}, {260, 40}, "0", 34, ink, true);
    ui.label(over, "Text_player2_score", {140, 20}, {260, 40}, "0", 34, ink, true);
    ui.label(over, "winsTitle", {0, -22}, {200, 30}, "Wins", 22, ink);
    ui.label(over, "Text_player1Tournament_score", {-140, -22}, {260, 36}, "0", 30, kBlue, true);
    ui.label(over, "Text_player2Tournament_score", {140, -22}, {260, 36}, "0", 30, kRed, true);
    for (auto [name, x, look, op, caption] :
         {std::tuple{"Button_gameover_restart", -190.f, "button_wide_blue", "restartButtonPressed", "Restart"},
          std::tuple{"Button_gameover_home", 0.f, "button_wide", "homeButtonPressed", "Home"},
          std::tuple{"Button_gameover_quit", 190.f, "button_wide_red", "gameover_quit_pressed", "Quit"}})
        wideButton(ui, over, name, {x, -150}, look, pause, op, caption, {0.75f, 0.85f});
    question(ui, canvas, PauseMenu::Names::kGameOverQuitMenu, "gameoverQuitTitle", "Quit the game?", pause, "Button_gameover_quit_yes",
             "gameover_quit_yes", "Button_gameover_quit_no", "gameover_quit_no");
    return over;
}

}  // namespace tvm
