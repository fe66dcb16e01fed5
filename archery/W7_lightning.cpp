/*
 * Blackens the sky and, at an interval set by level, runs a routine that flashes it white and
 * builds a bolt segment by segment. update only times the strikes and the weapon's life; strike
 * does the work over several frames, sharing lightBeams and no_of_beam with any other strike. The
 * interval must therefore stay longer than one strike, or two bolts would overwrite and clear each
 * other's segments.
 */
#include "archery/W7_lightning.h"

#include <nlohmann/json.hpp>

#include "archery/Archery.h"
#include "archery/ArcherySky.h"
#include "archery/WeaponCatalogue.h"
#include "archery/WeaponParts.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"

namespace tvm {
namespace {

struct LightningLevel {
    double activeTime, freq;
};

// The shortest interval, 1.5 seconds at level 5, still exceeds a strike, whose waits add up to
// about 0.8 seconds with 11 segments.
constexpr std::array<LightningLevel, 5> kLevels{{{25, 4}, {30, 3.5}, {35, 3}, {40, 2.5}, {45, 1.5}}};

}  // namespace

void W7_lightning::sky(const Color& c) { paintSky(cam, c); }

void W7_lightning::start() {
    const LightningLevel& level = kLevels[std::size_t(beginLife(7) - 1)];
    activeTime = level.activeTime;
    freq = level.freq;
    Bajra = gameObject().findChild("Bajra");
    if (Bajra) Bajra->setActive(false);
    no_of_beam = engine().random().range(5, 12);
    // Starting with a full timer makes the first strike come in the first update.
    freqTimer = freq;
    lightningTimer = 0;
    lightBeams = {};
    // A fixed colour rather than the camera's present one, so a sky already repainted by another
    // weapon is not kept as the one to restore.
    camColor = Archery::kSkyColor;
    sky(ArcherySky::kBlack);
    Sound_lightning = soundOf(WeaponCatalogue::weapon(7).soundObject);
}

void W7_lightning::update() {
    const double dt = engine().deltaTime();
    freqTimer += dt;
    if (freqTimer >= freq) {
        startRoutine(strike());
        playSound(Sound_lightning);
        freqTimer = 0;
    }
    lightningTimer += dt;
    if (lightningTimer >= activeTime) {
        // Routines stop before the sky is restored; a strike still waiting would otherwise paint
        // it black or white again afterwards.
        stopAllRoutines();
        restoreSky(cam, camColor);
        endLife();
    }
}

Routine W7_lightning::strike() {
    sky(ArcherySky::kWhite);
    co_await WaitSeconds{0.05};
    sky(ArcherySky::kBlack);
    Random& random = engine().random();
    for (int i = 0; i < no_of_beam && Bajra; ++i) {
        GameObject& beam = scene().instantiate(*Bajra, &gameObject());
        // A segment points along +x before it is turned, so -20 to -159 degrees always leads
        // downwards. At d = 90 and sx = 1.5 it drops straight down by 1.5 units.
        const int d = random.range(20, 160);
        const float sx = random.range(1.28f, 2.0f);
        const float sy = random.range(1.28f, 2.0f);
        beam.transform().setRotation(float(-d));
        beam.transform().setLocalScale({sx, sy, 1});
        if (i == 0) {
            const float x = random.range(2.75f, 7.0f);
            const float y = random.range(3.5f, 5.5f);
            beam.transform().setPosition({x, y, 0});
        } else {
            // The previous segment already has its turn, scale and place, so its end marker gives
            // the joint. Without a marker the new segment starts where the previous one did.
            const auto& ends = lightBeams[std::size_t(i - 1)]->transform().children();
            beam.transform().setPosition(ends.empty() ? lightBeams[std::size_t(i - 1)]->transform().position()
                                                      : ends[0]->position());
        }
        beam.setActive(true);
        lightBeams[std::size_t(i)] = &beam;
        co_await WaitSeconds{0.01};
    }
    sky(ArcherySky::kWhite);
    co_await WaitSeconds{0.04};
    sky(ArcherySky::kBlack);
    co_await WaitSeconds{0.6};
    for (GameObject*& beam : lightBeams) {
        if (beam) scene().destroy(*beam);
        beam = nullptr;
    }
    // Drawn only once the bolt is gone, so the count stays fixed while the loop above runs across
    // frames.
    no_of_beam = random.range(5, 12);
}

void W7_lightning::describe(nlohmann::json& out) const {
    ArcheryWeapon::describe(out);
    out["freq"] = freq;
    out["no_of_beam"] = no_of_beam;
    out["lightningTimer"] = lightningTimer;
}

// A lightning segment one unit long along +x before its scale; its first child marks its far
// end, where the next segment of the bolt starts. It stands still, so it is a fixed trigger.
GameObject& W7_lightning::buildTemplate(Scene& scene, GameObject& group, Camera& camera) {
    GameObject& root = WeaponParts::root(scene, group, "W7_lightning");
    root.addComponent<W7_lightning>().cam = &camera;
    GameObject& beam = scene.createObject("Bajra", &root);
    beam.setTag("Weapon");
    scene.createObject("BajraEnd", &beam).transform().setLocalPosition({1, 0, 0});
    WeaponParts::picture(scene, "BajraPicture", "weapon_bolt", {1.1f, 0.4f}, {0.5f, 0, 0}, &beam,
                         SceneKit::kOrderWeapon + 2);
    auto& c = beam.addComponent<BoxCollider2D>(Vec2{1, 0.22f});
    c.offset = {0.5f, 0};
    c.isTrigger = true;
    beam.setActive(false);
    return root;
}

}  // namespace tvm
