/*
 * Builds the objects that game scenes have in common: sprites, colliders, sounds, and the overlay
 * menus with their buttons. The menus are layered: overlay() makes the backdrop and frame,
 * wideButton() the buttons, and question(), pausePanel() and gameOverButtonsAndQuestions() combine
 * them. Buttons are tied to their target by operation name, and PauseMenu later finds the menus by
 * object name, so those strings must agree on both sides. Nothing is hidden here;
 * PauseMenu::start() closes the panels.
 */
#include "duel/SceneKit.h"

#include <tuple>

#include "duel/PauseMenu.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiRect.h"
#include "social/RateGameScript.h"

namespace tvm {

const Color SceneKit::kGold = Color::rgb255(255, 214, 102);
const Color SceneKit::kCream = Color::rgb255(255, 246, 224);
// kInk and kCream are the two caption colours wideButton() chooses between.
const Color SceneKit::kInk = Color::rgb255(74, 44, 22);
const Color SceneKit::kOutline = Color::rgb255(46, 20, 12);

GameObject& SceneKit::sprite(Scene& scene, const std::string& name, const std::string& image, Vec3 at, int order,
                             GameObject* parent) {
    GameObject& o = scene.createObject(name, parent);
    o.transform().setPosition(at);
    o.addComponent<SpriteRenderer>(image).setSortingOrder(order);
    return o;
}

GameObject& SceneKit::solid(Scene& scene, const std::string& name, const std::string& tag, Vec3 center, Vec2 size) {
    GameObject& o = scene.createObject(name);
    o.setTag(tag);
    o.transform().setPosition(center);
    o.addComponent<BoxCollider2D>(size);
    return o;
}

// Sets up the source without playing it. PauseMenu looks up its click by object name and keeps the
// AudioSource, so the name given here matters.
GameObject& SceneKit::sound(Scene& scene, const std::string& name, const std::string& clip, bool loop) {
    GameObject& o = scene.createObject(name);
    auto& source = o.addComponent<AudioSource>();
    source.clip = clip;
    source.loop = loop;
    return o;
}

// Returns the backdrop, not the frame. Callers put their labels and buttons on it beside the
// frame, so showing or hiding this one object is meant to handle the whole menu.
GameObject& SceneKit::overlay(UiBuilder& ui, GameObject& canvas, const std::string& name, const std::string& frame,
                              Vec2 frameSize) {
    GameObject& dim = ui.panel(canvas, name, {0, 0}, {1067, 600}, "dim");
    // The 1067 by 600 size is only the starting size; a window of another shape needs the stretch
    // to be covered to its edges.
    dim.getComponent<UiRect>()->stretchToWindow = true;
    dim.getComponent<Panel>()->modal = true;
    ui.panel(dim, name + "_Frame", {0, 0}, frameSize, frame);
    return dim;
}

// The plate is 220 by 56 before scaling, and scale shrinks plate and caption together. Only the
// exact look "button_wide" gets dark text; "button_wide_red" and "button_wide_blue" get light
// text.
GameObject& SceneKit::wideButton(UiBuilder& ui, GameObject& parent, const std::string& name, Vec2 at,
                                 const std::string& look, GameObject& target, const std::string& operation,
                                 const std::string& caption, Vec2 scale) {
    // Light text on the coloured plates, dark text on the gold one.
    GameObject& b = ui.button(parent, name, at, {220, 56}, look, target, operation, caption, 24,
                              look == "button_wide" ? kInk : kCream);
    b.transform().setLocalScale({scale.x, scale.y, 1});
    return b;
}

// target must offer both operations under the given names. The two buttons stand 192 apart and are
// 220 * 0.82 = 180.4 wide, which leaves 11.6 between them; at full size they would overlap.
GameObject& SceneKit::question(UiBuilder& ui, GameObject& canvas, const std::string& name,
                               const std::string& titleName, const std::string& text, GameObject& target,
                               const std::string& yesName, const std::string& yesOperation, const std::string& noName,
                               const std::string& noOperation) {
    GameObject& menu = overlay(ui, canvas, name, "panel_small", {460, 260});
    ui.label(menu, titleName, {0, 50}, {400, 90}, text, 32, kInk, true);
    wideButton(ui, menu, yesName, {-96, -56}, "button_wide_red", target, yesOperation, "Yes", {0.82f, 0.82f});
    wideButton(ui, menu, noName, {96, -56}, "button_wide_blue", target, noOperation, "No", {0.82f, 0.82f});
    return menu;
}

// pause is the object that carries the PauseMenu, whose declareOperations() lists the three
// operations named here.
GameObject& SceneKit::pausePanel(UiBuilder& ui, GameObject& canvas, GameObject& pause) {
    GameObject& menu = overlay(ui, canvas, PauseMenu::Names::kPausePanel, "panel_small", {460, 260});
    ui.label(menu, "pauseTitle", {0, 64}, {360, 44}, "Paused", 34, kInk, true);
    wideButton(ui, menu, "Button_resume", {0, 6}, "button_wide_blue", pause, "resumeButtonPressed", "Resume");
    wideButton(ui, menu, "Button_restart", {-96, -56}, "button_wide", pause, "restartButtonPressed", "Restart",
               {0.82f, 0.82f});
    wideButton(ui, menu, "Button_home", {96, -56}, "button_wide", pause, "homeButtonPressed", "Home", {0.82f, 0.82f});
    return menu;
}

// over is the finished game-over panel and receives only the three buttons. The rate prompt and
// the quit question go on the canvas instead, so each can open and close while over stays.
// quitMenuName must be the name given to the PauseMenu constructor, or findCommon() will not find
// the question.
void SceneKit::gameOverButtonsAndQuestions(UiBuilder& ui, GameObject& canvas, GameObject& over, GameObject& pause,
                                           const std::string& rateTitle, const std::string& quitMenuName) {
    // The entries must all have the same tuple type, hence 0.f and not 0 in the middle one. Each
    // button is 220 * 0.75 = 165 wide and they stand 180 apart, leaving gaps of 15.
    for (auto [name, x, look, op, caption] :
         {std::tuple{"Button_gameover_restart", -180.f, "button_wide_blue", "restartButtonPressed", "Restart"},
          std::tuple{"Button_gameover_home", 0.f, "button_wide", "homeButtonPressed", "Home"},
          std::tuple{"Button_gameover_quit", 180.f, "button_wide_red", "gameover_quit_pressed", "Quit"}})
        wideButton(ui, over, name, {x, -110}, look, pause, op, caption, {0.75f, 0.85f});

    GameObject& rate = overlay(ui, canvas, PauseMenu::Names::kRatePanel, "panel_small", {480, 270});
    // The prompt carries its own script, so its two buttons target rate itself and not pause.
    rate.addComponent<RateGameScript>();
    ui.label(rate, "rateTitle", {0, 70}, {420, 44}, rateTitle, 32, kInk, true);
    ui.label(rate, "rateText", {0, 22}, {420, 40}, "Rate Tovin Vs Murak in the store", 22, kInk);
    wideButton(ui, rate, "Button_rate_now", {-105, -60}, "button_wide", rate, "buttonRateNow", "Rate now",
               {0.85f, 0.85f});
    wideButton(ui, rate, "Button_rate_later", {105, -60}, "button_wide_blue", rate, "buttonLater", "Later",
               {0.85f, 0.85f});

    // Its Yes and No reach gameover_quit_yes() and gameover_quit_no(), while the Quit button above
    // only opens it.
    question(ui, canvas, quitMenuName, "gameoverQuitTitle", "Quit the game?", pause, "Button_gameover_quit_yes",
             "gameover_quit_yes", "Button_gameover_quit_no", "gameover_quit_no");
}

}  // namespace tvm
