#include "archery/ArcheryScene.h"

#include <string>
#include <tuple>
#include <vector>

#include "archery/Archery.h"
#include "archery/ArcheryNames.h"
#include "archery/ArcheryWeapons.h"
#include "archery/Archery_Collision.h"
#include "archery/DevilBurst.h"
#include "archery/DevilFigures.h"
#include "archery/DevilTable.h"
#include "archery/Devil_fly.h"
#include "archery/Devils_generate.h"
#include "archery/QuitPauseGameover.h"
#include "archery/SkyShade.h"
#include "archery/sunlightAnim.h"
#include "duel/BowTables.h"
#include "duel/DuelStage.h"
#include "duel/SceneKit.h"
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
#include "social/RateGameScript.h"
#include "social/interstitialAds.h"

namespace tvm {
namespace {

// The river's face picture (tools/artgen/duel.py): from just above the surface at y = -4.3 down
// past the bottom of the tallest screens, from bank to bank.
constexpr Vec3 kRiverFront{0, -5.65f, 0};
constexpr Vec2 kRiverFrontSize{9, 3.1f};
// Tovin's figure (its picture's centre; soles on his bank at y = -3.7), as in the duel.
constexpr Vec3 kTovinFigure{-6.0f, -2.2f, 0};
// The arrow's picture is 1.1 units long with its point 0.55 ahead of the centre.
constexpr float kArrowHead = 0.55f;
constexpr float kArrowHeadRadius = 0.05f;
// The devils are drawn a little larger than their pictures, colliders and all.
constexpr float kDevilScale = 1.25f;
// The shards a killed devil bursts into.
constexpr int kBurstShards = 10;
// Where the templates wait, hidden: where every devil starts, below the view.
constexpr Vec3 kDevilHome{3.875f, -6.5f, 0};
// The effects' root: a copy placed under it with scale sunlightAnim::kCanvasScale stands at its
// own size in the world.
constexpr float kCanvasToWorld = 1.0f / sunlightAnim::kCanvasScale;

const Color kPointsColor = Color::rgb255(255, 236, 120);

// The field: Tovin's bank and the far bank (tops at y = -3.7 beyond |x| = 4.3) and a wall at each
// side and a roof, all tagged "Boundary"; the river between the banks, its surface at y = -4.3,
// tagged "WaterLine". An arrow never flies left and turns down until it falls straight, so every
// path ends on the water, a bank or the right-hand wall, however fast or high it was shot.
void field(Scene& scene) {
    SceneKit::solid(scene, "TovinBank", "Boundary", {-8.15f, -4.85f, 0}, {7.7f, 2.3f});
    SceneKit::solid(scene, "FarBank", "Boundary", {8.15f, -4.85f, 0}, {7.7f, 2.3f});
    GameObject& waterLine = SceneKit::sprite(scene, "WaterLine", "water_line", {0, -4.34f, 0}, SceneKit::kOrderWater);
    waterLine.setTag("WaterLine");
    waterLine.addComponent<BoxCollider2D>(Vec2{8.6f, 1.7f}).offset = {0, -0.81f};
    GameObject& edge = scene.createObject("Boundary");
    edge.setTag("Boundary");
    for (auto [center, size] : {std::tuple{Vec2{-12.5f, 17}, Vec2{1, 46}}, std::tuple{Vec2{12.5f, 17}, Vec2{1, 46}},
                                std::tuple{Vec2{0, 40.5f}, Vec2{26, 1}}})
        edge.addComponent<BoxCollider2D>(size).offset = center;
}

// Tovin: the standing figure, the fourteen body frames and the ten drawn and ten released bow
// frames, under one root that his arrow ignores.
GameObject& tovin(Scene& scene) {
    GameObject& root = scene.createObject("Tovin");
    SceneKit::sprite(scene, ArcheryNames::kTovinIdle, "tovin_idle", kTovinFigure, SceneKit::kOrderArcher, &root);
    for (int k = 0; k < BowTables::kBodyFrames; ++k) {
        const std::string suffix = BowTables::bodySuffix(k);
        SceneKit::sprite(scene, ArcheryNames::body(k), "tovin_body" + suffix, kTovinFigure, SceneKit::kOrderArcher, &root);
    }
    const Vec3 grip{BowTables::tovin_bowXposition[0], BowTables::tovin_bowYposition[0], 0};
    for (int i = 1; i <= BowTables::kDrawFrames; ++i) {
        const std::string n = std::to_string(i);
        SceneKit::sprite(scene, ArcheryNames::drawnBow(i), "tovin_rope" + n, grip, SceneKit::kOrderBow, &root);
        SceneKit::sprite(scene, ArcheryNames::releasedBow(i), "tovin_stable" + n, grip, SceneKit::kOrderBow, &root);
    }
    return root;
}

// The arrow: moved by setting its position, a small circle at its point for a collider, blind to
// its archer, carrying the landing and bonus rules.
void arrow(Scene& scene, GameObject& archer) {
    GameObject& o = SceneKit::sprite(scene, ArcheryNames::kArrow, "tovin_arrow",
                           {BowTables::tovin_arrowXposition[0], BowTables::tovin_arrowYposition[0], 0}, SceneKit::kOrderArrow);
    o.setTag("Arrows");
    auto& body = o.addComponent<Rigidbody2D>();
    body.movedByPosition = true;
    body.ignoredObjects.push_back(&archer);
    o.addComponent<CircleCollider2D>(kArrowHeadRadius).offset = {kArrowHead, 0};
    o.addComponent<Archery_Collision>();
    DuelStage::arrowTrail(scene, o, {"tovin_arrow"}, SceneKit::kOrderArrow);
}

// The 35 devil templates, hidden until the launcher copies them. Each is its own picture with
// the collider drawn from the same figure, and is worth its entry of the devil table.
void devils(Scene& scene) {
    for (int i = 0; i < DevilTable::kDevils; ++i) {
        const std::string name = ArcheryNames::devil(i + 1);
        GameObject& d = SceneKit::sprite(scene, name, name, kDevilHome, SceneKit::kOrderDevil);
        d.setTag("Devil");
        d.transform().setLocalScale({kDevilScale, kDevilScale, 1});
        d.addComponent<Rigidbody2D>().movedByPosition = true;
        const DevilFigures::Outline& outline = DevilFigures::outline[std::size_t(i)];
        d.addComponent<PolygonCollider2D>(
            std::vector<Vec2>(outline.corners.begin(), outline.corners.begin() + outline.count));
        auto& fly = d.addComponent<Devil_fly>();
        fly.devilPoint = DevilTable::devilPoint[std::size_t(i)];
        fly.skin = DevilFigures::skin[std::size_t(i)];
        d.setActive(false);
    }
}

// The burst template a killed devil's copy plays (DevilBurst): its ring, then its shards, drawn
// white and tinted with the devil's colour.
void burst(Scene& scene) {
    GameObject& root = scene.createObject(ArcheryNames::kDevilBurst);
    root.transform().setPosition(kDevilHome);
    GameObject& ring = SceneKit::sprite(scene, "DevilBurstRing", "burst_ring", kDevilHome, SceneKit::kOrderEffect - 1, &root);
    ring.getComponent<SpriteRenderer>()->setSize(Vec2{DevilBurst::kRingSize, DevilBurst::kRingSize});
    ring.setActive(false);
    for (int i = 1; i <= kBurstShards; ++i) {
        GameObject& s = SceneKit::sprite(scene, "DevilBurstShard" + std::to_string(i), "burst_shard", kDevilHome,
                               SceneKit::kOrderEffect + 1, &root);
        s.getComponent<SpriteRenderer>()->setSize(Vec2{0.4f, 0.24f});
        s.setActive(false);
    }
    root.setActive(false);
}

// A splash template: six frames as hidden children, played in turn by the copy a kill leaves.
void splash(Scene& scene, const std::string& name, const std::string& frames, float size) {
    GameObject& root = scene.createObject(name);
    root.transform().setPosition(kDevilHome);
    for (int i = 1; i <= 6; ++i) {
        GameObject& f =
            SceneKit::sprite(scene, name + std::to_string(i), frames + std::to_string(i), kDevilHome, SceneKit::kOrderEffect, &root);
        f.getComponent<SpriteRenderer>()->setSize(Vec2{size, size});
        f.setActive(false);
    }
    root.setActive(false);
}

// The effects over the field: the point pop-up and the bonus coin (its light as child 0 and the
// label "ExtraPoints" as child 1), both under "Canvas".
void overlayEffects(Scene& scene) {
    GameObject& canvas = scene.createObject(ArcheryNames::kCanvas);
    canvas.transform().setLocalScale({kCanvasToWorld, kCanvasToWorld, 1});

    GameObject& pop = scene.createObject(ArcheryNames::kHitPoint, &canvas);
    auto& points = pop.addComponent<TextRenderer>("0", 0.5f * sunlightAnim::kCanvasScale);
    points.setBold(true);
    points.setColor(kPointsColor);
    points.setOutline(SceneKit::kOutline, 0.09f);
    points.setSortingOrder(SceneKit::kOrderPopUp);
    pop.setActive(false);

    GameObject& coin = scene.createObject(ArcheryNames::kBonusCoin, &canvas);
    coin.transform().setLocalScale({sunlightAnim::kCanvasScale, sunlightAnim::kCanvasScale, 1});
    GameObject& light = SceneKit::sprite(scene, "BonusLight", "bonus_light", {0, 0, 0}, SceneKit::kOrderBonusLight, &coin);
    light.getComponent<SpriteRenderer>()->setSize(Vec2{1.2f, 1.2f});
    GameObject& amount = scene.createObject(ArcheryNames::kExtraPoints, &coin);
    amount.transform().setLocalPosition({0, -0.04f, 0});
    auto& amountText = amount.addComponent<TextRenderer>("0", 0.6f);
    amountText.setBold(true);
    amountText.setColor(SceneKit::kCream);
    amountText.setSortingOrder(SceneKit::kOrderBonusText);
    GameObject& badge = SceneKit::sprite(scene, "BonusBadge", "bonus_badge", {0, 0, 0}, SceneKit::kOrderBonusBadge, &coin);
    badge.getComponent<SpriteRenderer>()->setSize(Vec2{1.3f, 1.3f});
    GameObject& icon = SceneKit::sprite(scene, "BonusCoinIcon", "coin_small", {0, 0, 0}, SceneKit::kOrderBonusText, &coin);
    icon.transform().setLocalPosition({0, 0.7f, 0});
    icon.getComponent<SpriteRenderer>()->setSize(Vec2{0.55f, 0.55f});
    coin.setActive(false);
}

// A full-screen group whose corner-anchored children keep to the window's corners on wide screens.
GameObject& screenGroup(UiBuilder& ui, GameObject& canvas, const std::string& name) {
    GameObject& g = ui.group(canvas, name, {0, 0}, {1067, 600});
    g.getComponent<UiRect>()->stretchToWindow = true;
    return g;
}

void hud(UiBuilder& ui, GameObject& canvas, Archery& controller, GameObject& pause) {
    GameObject& top = screenGroup(ui, canvas, "ArcheryHud");

    // Room for a seven-digit score.
    GameObject& scoreBar = ui.panel(top, "ScoreBar", {-406, 262}, {235, 60}, "hud_plate", Color{1, 1, 1, 1}, false);
    scoreBar.getComponent<UiRect>()->anchor = UiAnchor::TopLeft;
    ui.label(scoreBar, "ScoreCaption", {-64, 0}, {96, 40}, "SCORE", 20, SceneKit::kCream, true);
    ui.label(scoreBar, ArcheryNames::kScore, {45, 0}, {135, 44}, "0", 30, SceneKit::kGold, true, TextAlign::Left);

    GameObject& coinBar = ui.panel(top, "CoinBar", {-443, 204}, {160, 48}, "hud_plate", Color{1, 1, 1, 1}, false);
    coinBar.getComponent<UiRect>()->anchor = UiAnchor::TopLeft;
    ui.image(coinBar, "CoinIcon", {-52, 0}, {36, 36}, "coin_small");
    ui.label(coinBar, ArcheryNames::kCoins, {22, 0}, {100, 36}, "0", 26, SceneKit::kGold, true, TextAlign::Left);

    // The arrow row along the top, one icon per arrow left, and "+N" beyond 25.
    GameObject& row = ui.group(top, "ArrowRow", {-20, 262}, {470, 56}, UiAnchor::Top);
    for (int i = 0; i < Archery::kArrows; ++i)
        controller.dis_arrows.push_back(
            &ui.image(row, "ArrowIcon" + std::to_string(i + 1), {-216.f + 18.f * float(i), 0}, {16, 48}, "arrow_icon"));
    controller.arrowText =
        &DuelStage::onLandscape(ui.label(row, "ArrowText", {262, 0}, {70, 40}, "", 28, SceneKit::kGold, true, TextAlign::Left));

    ui.button(top, PauseMenu::Names::kPauseButton, {398, 258}, {60, 60}, "icon_pause", pause, "pauseButtonPressed", {}, 28, {},
              UiAnchor::TopRight);
    ui.button(top, PauseMenu::Names::kQuitButton, {470, 258}, {60, 60}, "icon_quit", pause, "quitButtonPressed", {}, 28, {},
              UiAnchor::TopRight);
}

void panels(UiBuilder& ui, GameObject& canvas, GameObject& pause) {
    SceneKit::pausePanel(ui, canvas, pause);
    SceneKit::question(ui, canvas, PauseMenu::Names::kQuitMenu, "quitTitle", "Leave the game?", pause, "Button_quit_yes",
                       "quit_yes_Pressed", "Button_quit_no", "quit_no_Pressed");

    GameObject& over = SceneKit::overlay(ui, canvas, PauseMenu::Names::kGameOverMenu, "panel_frame", {620, 440});
    ui.label(over, "gameoverTitle", {0, 150}, {520, 44}, "Game Over", 36, SceneKit::kInk, true);
    ui.label(over, "scoreCaption", {-120, 70}, {220, 36}, "Score", 28, Color::rgb255(36, 78, 160), true);
    ui.label(over, "Text_score", {-120, 25}, {240, 48}, "0", 38, SceneKit::kInk, true);
    ui.label(over, "highScoreCaption", {120, 70}, {220, 36}, "Best", 28, Color::rgb255(160, 30, 30), true);
    ui.label(over, "Text_highScore", {120, 25}, {240, 48}, "0", 38, SceneKit::kInk, true);
    // This game raised the best score: a ribbon under it.
    GameObject& best = ui.image(over, "NewBestMark", {120, -28}, {176, 45}, "best_ribbon");
    ui.label(best, "newBestText", {0, 4}, {120, 30}, "New best!", 22, SceneKit::kCream, true);
    best.setActive(false);
    SceneKit::gameOverButtonsAndQuestions(ui, canvas, over, pause, "Enjoying the hunt?",
                                          PauseMenu::Names::kGameOverQuitMenu);
}

}  // namespace

void ArcheryScene::build(Scene& scene) {
    GameObject& camObject = DuelStage::camera(scene, Archery::kSkyColor);
    camObject.addComponent<SkyShade>();

    std::vector<GameObject*> backgrounds;
    for (int i = 0; i < DuelStage::kThemes; ++i) {
        GameObject& bg = DuelStage::landscape(scene, i);
        // Its river's face goes over what rises out of the water, shown with it.
        GameObject& front = SceneKit::sprite(scene, "RiverFront" + std::to_string(i), "river_front" + std::to_string(i),
                                   kRiverFront, SceneKit::kOrderRiverFront, &bg);
        auto& face = *front.getComponent<SpriteRenderer>();
        face.setSize(kRiverFrontSize);
        face.setLoadedWhenShown(true);
        backgrounds.push_back(&bg);
    }
    field(scene);

    GameObject& archer = tovin(scene);
    arrow(scene, archer);
    devils(scene);

    DuelStage::effect(scene, ArcheryNames::kWaterSplash, "splash", 0.06).transform().setPosition({0, -4.3f, 0});
    splash(scene, ArcheryNames::kBloodSpot, "blood", 2.0f);
    burst(scene);
    splash(scene, ArcheryNames::kWaterSpot, "splash", 1.8f);
    splash(scene, ArcheryNames::kFireSpot, "firespot", 1.6f);
    overlayEffects(scene);
    // The weapons' icons and templates are placed under this group.
    ArcheryWeapons::build(scene, scene.createObject(ArcheryNames::kWeapons));

    SceneKit::sound(scene, ArcheryNames::kArrowCastSound, "arrow_cast");
    SceneKit::sound(scene, ArcheryNames::kWaterSplashSound, "water_splash");
    SceneKit::sound(scene, ArcheryNames::kDevilCrySound, "devil_cry");
    SceneKit::sound(scene, ArcheryNames::kCoinsSound, "coins");
    SceneKit::sound(scene, ArcheryNames::kGameOverSound, "game_over");
    SceneKit::sound(scene, PauseMenu::Names::kClickSound, "click");

    GameObject& controllerObject = scene.createObject("Archery");
    Archery& controller = controllerObject.addComponent<Archery>();
    controller.backGround = backgrounds;
    controller.cam = camObject.getComponent<Camera>();
    scene.createObject("Devils_generate").addComponent<Devils_generate>();
    GameObject& pause = scene.createObject("QuitPauseGameover");
    pause.addComponent<QuitPauseGameover>();
    scene.createObject("AdsManager").addComponent<interstitialAds>();

    UiBuilder ui(scene);
    GameObject& canvas = ui.canvas("ArcheryCanvas");
    hud(ui, canvas, controller, pause);
    panels(ui, canvas, pause);
}

}  // namespace tvm
