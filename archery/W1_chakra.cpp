/*
 * Moves a spinning disc about a rectangle until its active time is over. start() sets the speed
 * and duration by level, and update() advances both axes at the same speed, which makes the path
 * diagonal, and reverses an axis at its edge. The position lives in posX and posY; the disc's
 * transform only follows them.
 */
#include "archery/W1_chakra.h"

#include <array>
#include <nlohmann/json.hpp>

#include "archery/WeaponCatalogue.h"
#include "archery/WeaponParts.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/CircleCollider2D.h"

namespace tvm {
namespace {

constexpr std::array kSpeed{1.0, 1.0, 1.5, 1.5, 2.0};
constexpr std::array kActiveTime{20.0, 25.0, 30.0, 35.0, 40.0};

}  // namespace

void W1_chakra::start() {
    const int level = beginLife(1);
    speed = kSpeed[std::size_t(level - 1)];
    activeTime = kActiveTime[std::size_t(level - 1)];
    posX = 0.76;
    posY = 0;
    xDirection = yDirection = 1;
    chakraTimer = 0;
    Sound_chakra = soundOf(WeaponCatalogue::weapon(1).soundObject);
    playSound(Sound_chakra);
}

void W1_chakra::update() {
    const double dt = engine().deltaTime();
    if (chakra) {
        // Drawn before the step, so the first frame shows the disc at its starting point.
        chakra->transform().setPosition({float(posX), float(posY), 0});
        // Scaled by the frame time, so the spin does not depend on the frame rate: a frame of 1/60
        // s turns it by 12 degrees.
        chakra->transform().setRotation(chakra->transform().rotation() + kSpinDegPerSec * float(dt));
    }
    posX += speed * dt * xDirection;
    posY += speed * dt * yDirection;
    if (posX >= kMaxX || posX <= kMinX) xDirection = -xDirection;
    if (posY >= kMaxY || posY <= kMinY) yDirection = -yDirection;
    chakraTimer += dt;
    if (chakraTimer >= activeTime) {
        // The sound was started once in start() and is ended together with the weapon.
        if (Sound_chakra) Sound_chakra->stop();
        endLife();
    }
}

void W1_chakra::onCopied(const CopyMap& map) { remap(chakra, map); }

void W1_chakra::describe(nlohmann::json& out) const {
    ArcheryWeapon::describe(out);
    out["speed"] = speed;
    out["posX"] = posX;
    out["posY"] = posY;
    out["xDirection"] = xDirection;
    out["yDirection"] = yDirection;
    out["chakraTimer"] = chakraTimer;
}

// The discus: a toothed ring 1.3 units across, starting where its first frame puts it.
GameObject& W1_chakra::buildTemplate(Scene& scene, GameObject& group, Camera&) {
    GameObject& root = WeaponParts::root(scene, group, "W1_chakra");
    auto& weapon = root.addComponent<W1_chakra>();
    GameObject& disc = WeaponParts::picture(scene, "chakra", "weapon_chakra", {1.3f, 1.3f}, {0.76f, 0, 0}, &root);
    // The killing circle is 1.2 units across, slightly inside the 1.3 unit picture.
    WeaponParts::killer(disc, "Weapon", CircleCollider2D(0.6f));
    weapon.chakra = &disc;
    return root;
}

}  // namespace tvm
