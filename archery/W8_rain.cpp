/*
 * Drops two streams of rain from above the view, large drops tagged "RainDrop" and small untagged
 * ones, under a grey sky with lightning flashes. start takes rates, sizes, gravity and the height
 * of the trigger area from the level; update runs a separate timer for each stream, for the
 * flashes and for the weapon's life. A tagged drop loses its tag on entering the area, and an
 * untagged one is destroyed on leaving it, so the two trigger handlers work as a pair.
 */
#include "archery/W8_rain.h"

#include <array>
#include <nlohmann/json.hpp>

#include "archery/Archery.h"
#include "archery/ArcherySky.h"
#include "archery/WeaponCatalogue.h"
#include "archery/WeaponParts.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

namespace tvm {
namespace {

struct RainLevel {
    // frequency and untagged are seconds between drops of the two streams, so smaller values mean
    // heavier rain; scale1 and scale2 bound the size of a tagged drop.
    double activeTime, frequency, scale1, scale2, gravity, untagged;
    Vec2 area;
};

constexpr std::array<RainLevel, 5> kLevels{{
    {20, 2, 1.5, 2, 0.5, 21, {3.95f, -5.72f}},
    {25, 1.3, 1.2, 1.6, 0.7, 3, {3.95f, -5.72f}},
    {30, 0.8, 1, 1.3, 1, 0.5, {3.95f, -5}},
    {35, 0.5, 0.8, 1.1, 1.5, 0.2, {3.95f, -4.5f}},
    {40, 0.02, 0.4, 0.9, 2, 0.02, {3.95f, -3.84f}},
}};

}  // namespace

void W8_rain::sky(const Color& c) { paintSky(cam, c); }

void W8_rain::start() {
    const RainLevel& level = kLevels[std::size_t(beginLife(8) - 1)];
    activeTime = level.activeTime;
    frequency = level.frequency;
    scaleRange1 = level.scale1;
    scaleRange2 = level.scale2;
    dropGravity = level.gravity;
    freq_untag_drop = level.untagged;
    // The area rises with the level, from -5.72 to -3.84 below the root, so at high levels drops
    // lose their tag further up.
    if (auto* area = gameObject().getComponent<BoxCollider2D>()) area->offset = level.area;
    rainDrop = gameObject().findChild("rainDrop");
    if (rainDrop) rainDrop->setActive(false);
    allDrops = &scene().createObject("allDrops", &gameObject());
    dropTimer = frequency;
    // Both streams start with a full timer and drop at once. At level 1 the untagged interval of
    // 21 seconds outlasts the 20 second life, so that first drop is the only one.
    falseDropTimer = freq_untag_drop;
    // With 1 second already counted against a wait of 1 to 4, the first flash comes within about 3
    // seconds.
    bgTimer = 1;
    bgChange_time = engine().random().range(1.0f, 4.0f);
    rainTimer = 0;
    camColor = Archery::kSkyColor;
    sky(ArcherySky::kRainGrey);
    Sound_rain = soundOf(WeaponCatalogue::weapon(8).soundObject);
    Sound_lightning = soundOf(WeaponCatalogue::weapon(7).soundObject);
    playSound(Sound_rain);
}

void W8_rain::drop(const std::string& tag, float scale) {
    if (!rainDrop || !allDrops) return;
    GameObject& d = scene().instantiate(*rainDrop, allDrops);
    // The template carries "RainDrop", so the tag is replaced, like size and gravity, before the
    // drop is switched on.
    d.setTag(tag);
    d.transform().setPosition({engine().random().range(0.75f, 8.0f), 5.5f, 0});
    d.transform().setLocalScale({scale, scale, 1});
    if (auto* body = d.getComponent<Rigidbody2D>()) body->gravityScale = float(dropGravity);
    d.setActive(true);
}

void W8_rain::update() {
    const double dt = engine().deltaTime();
    Random& random = engine().random();
    dropTimer += dt;
    if (dropTimer >= frequency) {
        drop("RainDrop", random.range(float(scaleRange1), float(scaleRange2)));
        // Resetting to 0 allows one drop per frame at most: at 60 frames a second, level 5's 0.02
        // seconds gives a drop every second frame.
        dropTimer = 0;
    }
    falseDropTimer += dt;
    if (falseDropTimer >= freq_untag_drop) {
        drop("Untagged", random.range(0.3f, 0.6f));
        falseDropTimer = 0;
    }
    bgTimer += dt;
    if (bgTimer >= bgChange_time) {
        startRoutine(flash());
        bgTimer = 0;
        bgChange_time = random.range(3.0f, 5.0f);
    }
    rainTimer += dt;
    if (rainTimer >= activeTime) {
        // A flash still waiting would repaint the sky after it is restored, so routines stop
        // first.
        stopAllRoutines();
        restoreSky(cam, camColor);
        if (Sound_rain) Sound_rain->stop();
        endLife();
    }
}

void W8_rain::onTriggerEnter(GameObject& other) {
    if (other.tag() == "RainDrop") other.setTag("Untagged");
}

void W8_rain::onTriggerExit(GameObject& other) {
    // Only the drops: a devil is never removed by the rain's area.
    if (other.tag() == "Untagged" && allDrops && other.transform().parent() == &allDrops->transform())
        scene().destroy(other);
}

// Two flashes, the thunder coming with the second. The waits total 0.15 seconds, far less than the
// 3 or more between flashes, so no two overlap.
Routine W8_rain::flash() {
    sky(ArcherySky::kWhite);
    co_await WaitSeconds{0.03};
    sky(ArcherySky::kRainGrey);
    co_await WaitSeconds{0.1};
    sky(ArcherySky::kWhite);
    playSound(Sound_lightning);
    co_await WaitSeconds{0.02};
    sky(ArcherySky::kRainGrey);
}

void W8_rain::describe(nlohmann::json& out) const {
    ArcheryWeapon::describe(out);
    out["frequency"] = frequency;
    out["freq_untag_drop"] = freq_untag_drop;
    out["scaleRange1"] = scaleRange1;
    out["scaleRange2"] = scaleRange2;
    out["dropGravity"] = dropGravity;
    out["rainTimer"] = rainTimer;
}

// The rain: its trigger area over the water (placed by level, killing nothing) and the drop that
// falls under gravity and kills what it falls through.
GameObject& W8_rain::buildTemplate(Scene& scene, GameObject& group, Camera& camera) {
    GameObject& root = WeaponParts::root(scene, group, "W8_rain");
    root.addComponent<W8_rain>().cam = &camera;
    auto& area = root.addComponent<BoxCollider2D>(Vec2{9.5f, 0.5f});
    // As a trigger the area reports drops without stopping them, which lets them fall on through
    // and leave it.
    area.isTrigger = true;
    GameObject& drop = WeaponParts::picture(scene, "rainDrop", "weapon_drop", {0.12f, 0.18f}, {0, 5.5f, 0}, &root);
    drop.setTag("RainDrop");
    drop.addComponent<Rigidbody2D>().fixedRotation = true;
    drop.addComponent<CircleCollider2D>(0.05f).isTrigger = true;
    drop.setActive(false);
    return root;
}

}  // namespace tvm
