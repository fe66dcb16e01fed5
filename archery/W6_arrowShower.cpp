/*
 * Shoots volleys of arrows in a fan from the centre, one after another, while a shield spins
 * there. start works out the heading of each arrow slot; update launches the next slot's arrow,
 * moves those in flight and removes them past the right edge. Slots are reused by every volley, so
 * a volley must be shot and gone before the next begins. Shield and arrow template are found by
 * name, so the names in start and buildTemplate must agree.
 */
#include "archery/W6_arrowShower.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "archery/WeaponCatalogue.h"
#include "archery/WeaponParts.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"

namespace tvm {
namespace {

// No entry may exceed kMaxArrows (11), because update indexes the per-arrow arrays up to this
// count.
constexpr std::array kArrows{3, 5, 7, 9, 11};
constexpr std::array kActiveTime{25.0, 30.0, 35.0, 40.0, 45.0};
constexpr double kRadiansPerDegree = 0.017453292;

}  // namespace

void W6_arrowShower::start() {
    const int level = beginLife(6);
    no_of_arrow = kArrows[std::size_t(level - 1)];
    activeTime = kActiveTime[std::size_t(level - 1)];
    shield = gameObject().findChild("Rotating_shield");
    arrowTemplate = gameObject().findChild("arrow_w5");
    if (arrowTemplate) arrowTemplate->setActive(false);
    speed = 10;
    genTimer = castTimer = shieldTimer = 0;
    genNumber = 0;
    for (int k = 0; k < kMaxArrows; ++k) {
        // Spreads the fan evenly about the horizontal: 3 arrows get 5, 0 and -5 degrees, 11 arrows
        // run from 25 down to -25.
        tovinArrowAngle[std::size_t(k)] = k < no_of_arrow ? ((no_of_arrow - 1) / 2.0 - k) * kFanStepDeg : 0;
        vx[std::size_t(k)] = vy[std::size_t(k)] = 0;
        arrows[std::size_t(k)] = nullptr;
    }
    Sound_arrow = soundOf(WeaponCatalogue::weapon(6).soundObject);
}

void W6_arrowShower::update() {
    const double dt = engine().deltaTime();
    if (shield) shield->transform().setRotation(shield->transform().rotation() + kShieldDegPerSec * float(dt));

    if (genNumber < no_of_arrow) {
        genTimer += dt;
        if (genTimer >= kArrowSec && arrowTemplate) {
            genTimer = 0;
            playSound(Sound_arrow);
            const auto k = std::size_t(genNumber);
            GameObject& a = scene().instantiate(*arrowTemplate, &gameObject());
            a.transform().setPosition({0, 0, 0});
            a.transform().setRotation(float(tovinArrowAngle[k]));
            a.setActive(true);
            arrows[k] = &a;
            // The slot's distance has kept growing since its last flight. Without this reset the
            // new arrow would be put beyond kGoneX and destroyed in the frame it was made.
            vx[k] = vy[k] = 0;
            genNumber += 1;
        }
    }
    for (int k = 0; k < no_of_arrow; ++k) {
        const auto i = std::size_t(k);
        if (GameObject* a = arrows[i]) {
            const Vec3 p = a->transform().position();
            // vx and vy hold the distance flown from the centre, not a velocity, so they serve
            // directly as the position.
            a->transform().setPosition({float(vx[i]), float(vy[i]), p.z});
            if (vx[i] >= kGoneX) {
                scene().destroy(*a);
                arrows[i] = nullptr;
            }
        }
        const double heading = tovinArrowAngle[i] * kRadiansPerDegree;
        vx[i] += std::cos(heading) * speed * dt;
        vy[i] += std::sin(heading) * speed * dt;
    }
    castTimer += dt;
    // Eleven arrows take 2.75 seconds to shoot and the steepest needs about 1.2 more to reach
    // kGoneX, so 6 seconds leaves every slot empty again.
    if (castTimer >= kVolleySec) {
        genNumber = 0;
        castTimer = 0;
    }
    shieldTimer += dt;
    if (shieldTimer >= activeTime) endLife();
}

void W6_arrowShower::describe(nlohmann::json& out) const {
    ArcheryWeapon::describe(out);
    out["no_of_arrow"] = no_of_arrow;
    out["genNumber"] = genNumber;
    out["tovinArrowAngle"] = tovinArrowAngle;
    out["shieldTimer"] = shieldTimer;
}

// The shower: the spinning shield at the middle of the field (it does not kill) and the arrow
// it copies, an arrow as the archer's that kills what it flies through.
GameObject& W6_arrowShower::buildTemplate(Scene& scene, GameObject& group, Camera&) {
    GameObject& root = WeaponParts::root(scene, group, "W6_arrowShower");
    root.addComponent<W6_arrowShower>();
    WeaponParts::picture(scene, "Rotating_shield", "weapon_shield", {1.4f, 1.4f}, {0, 0, 0}, &root,
                         SceneKit::kOrderWeapon + 1);
    GameObject& arrow = WeaponParts::picture(scene, "arrow_w5", "tovin_arrow", {1.1f, 0.22f}, {0, 0, 0}, &root);
    WeaponParts::killer(arrow, "Weapon", BoxCollider2D({1.0f, 0.16f}));
    arrow.setActive(false);
    return root;
}

}  // namespace tvm
