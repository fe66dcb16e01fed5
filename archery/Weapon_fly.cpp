#include "archery/Weapon_fly.h"

#include <nlohmann/json.hpp>

#include "archery/QuitPauseGameover.h"
#include "platform/core/Engine.h"

namespace tvm {

void Weapon_fly::start() {
    speed = 1.5;
    posY = kStartY;
    quit_pause_script = requiredComponent<QuitPauseGameover>("QuitPauseGameover");
}

void Weapon_fly::update() {
    if (quit_pause_script && quit_pause_script->isPaused) return;
    posY += speed * engine().deltaTime();
    const Vec3 p = transform().position();
    transform().setPosition({p.x, float(posY), p.z});
    if (posY >= kLeaveY) scene().destroy(gameObject());
}

void Weapon_fly::onTriggerEnter(GameObject& other) {
    if (other.tag() != "Arrows" || gameObject().removalPending()) return;
    const auto d = std::size_t(weaponIndex);
    if (weaponIndex >= 0 && d < weapons.size() && weapons[d]) {
        // The weapon stands at the scene's root: hiding the icons' group at the end of the game
        // must not freeze a weapon that holds the game over back.
        GameObject& weapon = scene().instantiate(*weapons[d]);
        weapon.transform().setPosition({0, 0, 0});
        weapon.transform().setRotation(0);
        weapon.setActive(true);
    }
    scene().destroy(gameObject());
}

void Weapon_fly::describe(nlohmann::json& out) const {
    out["speed"] = speed;
    out["posY"] = posY;
}

}  // namespace tvm
