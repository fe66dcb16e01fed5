#pragma once
// The duel's controller: turns a drag inside the shooting archer's aiming zone into a pose of the
// archer and the bow and a speed and angle readout, releases the arrow with its launch values,
// flies it every frame until its first contact, hands the turn over, and plays Murak itself when
// there is no second player.
//
// Each frame: the pointer in the 1067 x 600 virtual screen; nothing more while the duel is paused;
// then Tovin's block (aim, release, flight step) and after it Murak's block (aim and release, or
// the computer's step; flight step), so Murak's block already sees a turn handed over by Tovin's.

#include <string>
#include <vector>

#include "duel/BowTables.h"
#include "duel/ComputerArcher.h"
#include "duel/DuelSide.h"
#include "platform/core/Component.h"

namespace tvm {

class AudioSource;
class Label;
class QuitAndPause;
class powerArrowButtons;

class TovinVsMurak : public Component {
    TVM_COMPONENT(TovinVsMurak)
public:
    /// Screen pixels per virtual unit, horizontally and vertically: the virtual screen's scale,
    /// worked out afresh every frame so that it follows a resized window.
    double xScale = 1;
    double yScale = 1;
    /// The pointer in the virtual screen (VirtualScreen::pointer), refreshed every frame.
    double mouseX = 0;
    double mouseY = 0;
    /// One background per theme 0 to 6; supplied by the scene.
    std::vector<GameObject*> backGround;

    /// The flying arrow's launch speed (units/s), turn rate (rad/s) and displacement from its start point.
    double speed = 0;
    double dangle = 0;
    double vx = 0;
    double vy = 0;

    /// Whose turn it is; exactly one is true.
    bool tovinTurn = true;
    bool murakTurn = false;
    /// Set by the arrow at its first contact; the next flight step ends the shot.
    bool isCollide = false;
    /// Draw frames 0 to 9 and body frames 0 to 13 of each side.
    int tovinBowNos = 0;
    int murakBowNos = 0;
    int tovinBodyAngle = 0;
    int murakBodyAngle = 0;
    /// Headings of the arrows in flight, radians.
    double tovinArrowAngle = 0;
    double murakArrowAngle = 0;
    /// Whether the side's arrow is in flight.
    bool tovinshoot = false;
    bool murakshoot = false;

    GameObject* tovinArrow = nullptr;
    GameObject* murakArrow = nullptr;
    GameObject* tovinIdle = nullptr;
    GameObject* murakIdle = nullptr;
    std::vector<GameObject*> tovinbows;
    std::vector<GameObject*> murakbows;
    std::vector<GameObject*> tovinstablebows;
    std::vector<GameObject*> murakstablebows;
    std::vector<GameObject*> tovinbody;
    std::vector<GameObject*> murakbody;

    /// The computer opponent: its simulated finger and targets (see ComputerArcher).
    double targetX = ComputerArcher::kMinTargetX;
    double targetY = ComputerArcher::kLowestTargetY;
    double tempSpeed = ComputerArcher::autoSpeed[0];
    double autoX = ComputerArcher::kStartX;
    double autoY = ComputerArcher::kStartY;
    bool isBeginner = false;

    GameObject* indicationArrow = nullptr;
    powerArrowButtons* powerArrowScript = nullptr;
    /// 0 from a release until the arrow's first contact sets it back to 1.
    int turn = 1;
    /// The current wind, -8 to 7 (0 with wind off); written by the arrows' wind draw.
    int wind = 0;
    GameObject* speedAngleMonitor = nullptr;
    Label* speedText = nullptr;
    Label* angleText = nullptr;
    bool isDoublePlayer = false;
    QuitAndPause* quit_pause_script = nullptr;
    /// The release's twang ("ArrowCastSound") and the extra sound of a power arrow's release
    /// ("PowerArrowSound"), each played once per shot.
    AudioSource* Sound_arrow = nullptr;
    AudioSource* Sound_powerArrow = nullptr;

    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;

private:
    // The fields of one side, so that both sides run the same steps.
    struct SideView {
        DuelSide side;
        GameObject* idle;
        GameObject* arrow;
        std::vector<GameObject*>& bows;
        std::vector<GameObject*>& stableBows;
        std::vector<GameObject*>& body;
        int& bowNos;
        int& bodyAngle;
        double& arrowAngle;
        bool& shoot;
        const BowTables::Row& bowX;
        const BowTables::Row& bowY;
        const BowTables::Row& bowRotation;
        const BowTables::Row& arrowX;
        const BowTables::Row& arrowY;
    };
    SideView view(DuelSide side);

    void lookUpSide(const std::string& prefix, GameObject*& idle, GameObject*& arrow, std::vector<GameObject*>& bows,
                    std::vector<GameObject*>& stableBows, std::vector<GameObject*>& body);
    void readPointer();
    void humanBlock(DuelSide side);
    void computerStep();
    void aim(SideView s, double x, double y);
    void release(SideView s, double x, double y);
    void flightStep(SideView s);
    void endShot(SideView s);
    void standUp(SideView s);
    void placeBow(SideView s, GameObject* bow);
    void showIndication(bool on);
    bool paused() const;
    bool soundOn() const;

    bool windOn_ = false;
};

}  // namespace tvm
