#pragma once
// A rising weapon icon: it climbs at 1.5 units per second from below the view and is removed at
// the top. Struck by the archer's arrow, it releases its weapon (weaponIndex, which the scene gives
// it) and vanishes; the arrow flies on. It stands still while the game is paused.

#include <vector>

#include "platform/core/Component.h"

namespace tvm {

class QuitPauseGameover;

class Weapon_fly : public Component {
    TVM_COMPONENT(Weapon_fly)
public:
    /// Where an icon starts and where it leaves, world units.
    static constexpr double kStartY = -6.5, kLeaveY = 6.5;

    /// Rise speed, world units per second.
    double speed = 1.5;
    /// Current height, world units.
    double posY = kStartY;
    /// The weapon templates, weapon N at index N - 1; supplied by the scene.
    std::vector<GameObject*> weapons;
    /// The index in weapons of the one this icon releases; supplied by the scene (-1: none).
    int weaponIndex = -1;
    QuitPauseGameover* quit_pause_script = nullptr;

    void start() override;
    void update() override;
    void onTriggerEnter(GameObject& other) override;
    void describe(nlohmann::json& out) const override;
};

}  // namespace tvm
