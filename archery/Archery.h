#pragma once
// The archery scene's controller: sets the scene up (theme, archer frames, 25 arrows, sky), turns
// a drag inside the aiming zone into a pose of Tovin and his bow, launches the single arrow on
// release and flies it every frame along its turning arc until its landing is reported, and keeps
// the arrow row and the coin label up to date.
//
// Each frame: the pointer in the 1067 x 600 virtual screen; the coin label from "myCoin"; the
// aiming input unless paused or out of arrows; then the flight step, which runs whenever an arrow
// flies, paused or not.

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace tvm {

class AudioSource;
class Camera;
class Label;
class QuitPauseGameover;

class Archery : public Component {
    TVM_COMPONENT(Archery)
public:
    /// Arrows at the start of a game, and icons in the arrow row.
    static constexpr int kArrows = 25;
    /// The sky: the camera's background colour, which the weapons that darken it put back.
    static constexpr Color kSkyColor{0.7490196f, 0.83137256f, 0.9607843f, 1};

    /// Screen pixels per virtual unit, horizontally and vertically: the virtual screen's scale,
    /// taken afresh every frame.
    double xScale = 1;
    double yScale = 1;
    /// The pointer in the virtual screen, refreshed every frame.
    double mouseX = 0;
    double mouseY = 0;
    /// One background per theme 0 to 6; supplied by the scene.
    std::vector<GameObject*> backGround;

    /// The flying arrow's speed (units/s), turn rate (rad/s, negative) and displacement from its start point.
    double speed = 0;
    double dangle = 0;
    double vx = 0;
    double vy = 0;
    /// Set by the arrow's contact handling when it lands; the next flight step ends the flight.
    bool isCollide = false;
    /// Draw frame 0 to 9 and body frame 0 to 13 (elevation 5 * frame degrees).
    int tovinBowNos = 0;
    int tovinBodyAngle = 0;
    /// Heading of the flying arrow, radians counter-clockwise from +x.
    double tovinArrowAngle = 0;
    /// Whether the arrow is in flight.
    bool tovinshoot = false;
    GameObject* tovinArrow = nullptr;

    /// The arrow icons along the top, index 0 to 24; supplied by the scene.
    std::vector<GameObject*> dis_arrows;
    /// Arrows left to shoot.
    int no_of_arrow = kArrows;
    /// Shows the arrows above 25 as "+N"; supplied by the scene.
    Label* arrowText = nullptr;
    Label* coinText = nullptr;

    GameObject* tovinIdle = nullptr;
    std::vector<GameObject*> tovinbows;
    std::vector<GameObject*> tovinstablebows;
    std::vector<GameObject*> tovinbody;

    QuitPauseGameover* quit_pause_script = nullptr;
    AudioSource* Sound_arrowCast = nullptr;
    /// The scene's camera, whose background colour is the sky; supplied by the scene.
    Camera* cam = nullptr;

    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;

    /// Redraws the arrow row from no_of_arrow: an icon per arrow up to 25, and "+N" beyond.
    void displayArrowOnTop();

private:
    void readPointer();
    void aim();
    void release();
    void flightStep();
    void standUp();
    void placeBow(GameObject* bow);
    bool paused() const;
};

}  // namespace tvm
