#pragma once
// A rising devil: it climbs at one unit per second from below the view to above it and is removed
// there. Killed by the archer's arrow or a weapon's killing part, it cries, leaves a splash by
// the killer's tag, bursts in its own colour, shows its points one unit above it (the pop-up adds
// them to the score) and vanishes. It stands still while the game is paused.

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace tvm {

class AudioSource;
class QuitPauseGameover;

class Devil_fly : public Component {
    TVM_COMPONENT(Devil_fly)
public:
    /// Where a devil starts and where it leaves, world units.
    static constexpr double kStartY = -6.5, kLeaveY = 6.5;

    /// Rise speed, world units per second.
    double speed = 1;
    /// Current height, world units.
    double posY = kStartY;
    /// Splash templates for a kill by arrow or blade, by rain, by fire.
    GameObject* bloodSpot = nullptr;
    GameObject* waterSpot = nullptr;
    GameObject* fireSpot = nullptr;
    /// The devil's points; supplied by the scene from the devil table.
    int devilPoint = 0;
    /// Its skin's colour, which it bursts into when killed; supplied by the scene.
    Color skin;
    /// The template of the burst ("DevilBurst").
    GameObject* burst = nullptr;
    /// The template of the point pop-up ("HitPoint").
    GameObject* hitPointText = nullptr;
    QuitPauseGameover* quit_pause_script = nullptr;
    AudioSource* Sound_devilCry = nullptr;

    void start() override;
    void update() override;
    void onCollisionEnter(const Collision& collision) override;
    void onTriggerEnter(GameObject& other) override;
    void describe(nlohmann::json& out) const override;

private:
    void kill(GameObject* splash);
    GameObject* copyAt(GameObject* original, float x, float y);
};

}  // namespace tvm
