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

#include "duel/ComputerArcher.h"
#include "duel/DuelRig.h"

namespace tvm {

class QuitAndPause;
class powerArrowButtons;

class TovinVsMurak : public DuelRig {
    TVM_COMPONENT(TovinVsMurak)
public:
    /// The pointer in the virtual screen (VirtualScreen::pointer), refreshed every frame.
    double mouseX = 0;
    double mouseY = 0;
    /// One background per theme 0 to 6; supplied by the scene.
    std::vector<GameObject*> backGround;

    /// Whose turn it is; exactly one is true.
    bool tovinTurn = true;
    bool murakTurn = false;
    /// Set by the arrow at its first contact; the next flight step ends the shot.
    bool isCollide = false;

    /// The computer opponent: its simulated finger and targets (see ComputerArcher).
    double targetX = ComputerArcher::kMinTargetX;
    double targetY = ComputerArcher::kLowestTargetY;
    double tempSpeed = ComputerArcher::autoSpeed[0];
    double autoX = ComputerArcher::kStartX;
    double autoY = ComputerArcher::kStartY;
    bool isBeginner = false;

    powerArrowButtons* powerArrowScript = nullptr;
    /// 0 from a release until the arrow's first contact sets it back to 1.
    int turn = 1;
    /// The current wind, -8 to 7 (0 with wind off); written by the arrows' wind draw.
    int wind = 0;
    bool isDoublePlayer = false;
    QuitAndPause* quit_pause_script = nullptr;

    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;

private:
    void readPointer();
    void humanBlock(DuelSide side);
    void computerStep();
    void release(SideView s, double x, double y);
    void flightStep(SideView s);
    void endShot(SideView s);
    bool paused() const;

    bool windOn_ = false;
};

}  // namespace tvm
