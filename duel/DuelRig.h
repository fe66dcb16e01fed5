#pragma once
// What every duel controller does with the two archers, whoever aims them: poses an archer and
// its bow for a pull inside its aiming zone and shows the speed and angle readout, releases the
// arrow with its launch values, moves it along its arc each frame, puts it back after a landing
// and stands the archer up. The local duel's controller and the networked ones derive from it
// and decide where the aim comes from and what a landing means.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "duel/BowTables.h"
#include "duel/DuelSide.h"
#include "platform/core/Component.h"

namespace tvm {

class AudioSource;
class Label;

class DuelRig : public Component {
public:
    /// Screen pixels per virtual unit, horizontally and vertically (worked out at start).
    double xScale = 1;
    double yScale = 1;

    /// The flying arrow's launch speed (units/s), turn rate (rad/s) and displacement from its start point.
    double speed = 0;
    double dangle = 0;
    double vx = 0;
    double vy = 0;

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

    GameObject* indicationArrow = nullptr;
    GameObject* speedAngleMonitor = nullptr;
    Label* speedText = nullptr;
    Label* angleText = nullptr;
    /// The release's twang ("ArrowCastSound") and the extra sound of a power arrow's release
    /// ("PowerArrowSound"), each played once per shot.
    AudioSource* Sound_arrow = nullptr;
    AudioSource* Sound_powerArrow = nullptr;

protected:
    DuelRig() = default;
    DuelRig(const DuelRig&) = default;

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

    /// Finds both archers' frames and arrows, the marker, the readout and the arrow sound;
    /// hides every frame and both arrows and shows both standing figures.
    void lookUpRig();
    /// Poses the archer for a pull to virtual (x, y) and, when readouts is set, shows speed and angle.
    void aim(SideView s, double x, double y, bool readouts);
    /// Releases the arrow of the power type for a release at (x, y) with the wind.
    void shoot(SideView s, double x, double y, int wind, int powerType);
    /// Moves the arrow one frame along its arc.
    void moveArrow(SideView s);
    /// Ends the flight: the arrow back at its start, hidden.
    void putArrowBack(SideView s);
    /// Shows the turn marker over the other archer.
    void markOtherArcher(DuelSide shooter);
    /// The standing figure, every pose frame hidden.
    void standUp(SideView s);
    /// Shows or hides the turn marker.
    void showIndication(bool on);
    /// Writes the rig's fields.
    void describeRig(nlohmann::json& out) const;

private:
    void lookUpSide(const std::string& prefix, GameObject*& idle, GameObject*& arrow, std::vector<GameObject*>& bows,
                    std::vector<GameObject*>& stableBows, std::vector<GameObject*>& body);
    void placeBow(SideView s, GameObject* bow);
};

}  // namespace tvm
