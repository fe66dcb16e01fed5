#pragma once
// What every released weapon shares: it holds the game over back from its start to its end (all
// but the quiver), reads its level from "Free_weaponN", plays its sounds only while sound is on,
// and removes its own object when its time is up. A weapon removed any other way lets go of the
// game over and the sky too, so a lost weapon can never keep the game from ending nor the sky dark.

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace tvm {

class AudioSource;
class Camera;
class QuitPauseGameover;
class Scene;
class SkyShade;

class ArcheryWeapon : public Component {
public:
    /// How a weapon's template is made, hidden, under group (the scene's "Weapons"); camera is the
    /// scene's, for the weapons that follow the view. Each weapon's buildTemplate() is one.
    using TemplateBuilder = GameObject& (*)(Scene& scene, GameObject& group, Camera& camera);

    /// The level read at start, 1 to 5.
    int activeLevel = 1;
    /// Seconds the weapon lasts, set from the level.
    double activeTime = 0;
    /// The scene's pause and game-over controller.
    QuitPauseGameover* gameOverScript = nullptr;

    void onDestroy() override;
    void describe(nlohmann::json& out) const override;

protected:
    ArcheryWeapon() = default;
    ArcheryWeapon(const ArcheryWeapon& other)
        : Component(other), activeLevel(other.activeLevel), activeTime(other.activeTime) {}

    /// Finds the game-over controller, holds the game over back when holdsGameOver, and returns
    /// the level stored under "Free_weapon" followed by number, kept within 1 to 5.
    int beginLife(int number, bool holdsGameOver = true);
    /// Lets go of the game over and removes the weapon's object.
    void endLife();
    /// The sound source of the named scene object (a weapon's row in the catalogue names it), or
    /// null; a scene without that object is named in the log.
    AudioSource* soundOf(const std::string& objectName) const;
    /// Plays a sound (the sound switch decides whether it is heard).
    void playSound(AudioSource* sound) const;
    /// Points a reference into the copied template at its copy.
    static void remap(GameObject*& object, const CopyMap& map);
    /// Sets the camera's background to c and shades the scene's background pictures with it, so
    /// the darkened sky is seen over the whole picture (white shows the picture as it is).
    void paintSky(Camera* cam, const Color& c);
    /// Lets go of the sky: when no other weapon holds it, the camera gets the colour sky back and
    /// the background pictures their own colours; otherwise the other weapon's sky shows.
    void restoreSky(Camera* cam, const Color& sky);

private:
    bool holding_ = false;
    SkyShade* shade_ = nullptr;  // set once this weapon has painted the sky, until it lets go
    Camera* shadeCam_ = nullptr;
};

}  // namespace tvm
