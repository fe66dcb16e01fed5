#pragma once
// Sends up the icon of a randomly chosen owned weapon every 60 seconds of unpaused time, from
// below the view at a random x over the river. The owned weapons are read once, at start.

#include <vector>

#include "archery/WeaponCatalogue.h"
#include "platform/core/Component.h"

namespace tvm {

class QuitPauseGameover;

class Weapon_generate : public Component {
    TVM_COMPONENT(Weapon_generate)
public:
    /// Number of weapons, and seconds between launches.
    static constexpr int kWeapons = WeaponCatalogue::kCount;
    static constexpr double kInterval = 60;
    /// Where an icon starts: x from kMinX to kMaxX, y kStartY. Between the banks (the river runs
    /// from x = -4.3 to 4.3), so that the icon, 1.3 units across, rises out of the water.
    static constexpr float kMinX = 0.75f, kMaxX = 3.6f, kStartY = -6.5f;

    /// Seconds since the last launch.
    double weaponInterval = 0;
    /// The icons "weapon0" … "weapon9"; icon i releases weapon i + 1.
    std::vector<GameObject*> weaponIcon;
    /// The icons of the owned weapons, ascending.
    std::vector<GameObject*> activeWeapons;
    /// The ten weapon templates, weapon N at index N - 1; supplied by the scene.
    std::vector<GameObject*> weapons;
    QuitPauseGameover* quit_pause_script = nullptr;

    void awake() override;
    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;
};

}  // namespace tvm
