#pragma once
// The message layer of a networked duel, on both phones: the variables both phones' duels share
// (turns, the aiming archer's pointer, wind, the last landing, points and scores, restart and
// pause requests) and, every frame, what to act on and what to send: the wind of a new turn,
// restarts, pauses and resumes, the drag of the archer this phone owns, and a landed shot. It runs
// whether or not the duel is paused. Each network carries the messages its own way.

#include <string>

#include "duel/DuelSide.h"
#include "platform/core/Component.h"

namespace tvm {

class Label;
class NetDuelConnection;
class NetDuelPause;
class NetDuelPowerArrows;

class NetDuelVariables : public Component {
public:
    static constexpr const char* kPausedSuffix = " has paused the game. Please wait or you can leave.";

    /// Window pixels per virtual pixel (the virtual screen's scale).
    double xScale = 1;
    double yScale = 1;
    /// The aiming archer's pointer, virtual units.
    double mouseX = 0;
    double mouseY = 0;
    /// 0 ready, 2 dragging in the zone, 3 released in the zone, 4 shot taken.
    int mouseStatus = 0;
    bool tovinTurn = true;
    bool murakTurn = false;
    /// "TovinTurn" or "MurakTurn": who the last restart gave the first shot.
    std::string tournamentTurn = "TovinTurn";
    /// An arrow has landed; the controller ends the shot.
    bool isCollide = false;
    int wind = 0;
    /// Draw (and on the right phone choose and send) the wind.
    bool sendWind = false;
    GameObject* windBar = nullptr;
    GameObject* windDirectionIndicator = nullptr;
    /// The last landing's world point and the tag of what it landed on ("Empty": none).
    double SV_collX = 0;
    double SV_collY = 0;
    std::string objectName = "Empty";
    /// Forward this phone's landed shot to the other phone.
    bool sendCollisionRPC = false;
    int tovinPoint = 0;
    int murakPoint = 0;
    int tovinScore = 0;
    int murakScore = 0;
    /// Shots whose landing this phone has handled (both archers', across restarts): after a
    /// rejoin, the phone with fewer has missed the other's last one.
    int shotsLanded = 0;
    int tovinTournamentScore = 0;
    int murakTournamentScore = 0;
    /// 1 restart pressed here, 2 asked for by the other phone (kept until a shot under way here
    /// has landed).
    int restartPressed = 0;
    /// 1 or 2: that player paused; -1 or -2: that player resumed.
    int pausePressed = 0;
    GameObject* pausedPanel = nullptr;
    Label* pausePanelText = nullptr;
    GameObject* otherPlayerPauseQuitMenu = nullptr;
    NetDuelPause* pauseGameoverScript = nullptr;
    NetDuelPowerArrows* powerArrowScript = nullptr;
    NetDuelConnection* connection = nullptr;

    void start() override;
    /// The wind, restart, pause, aim and landing steps, in that order.
    void update() override;
    void describe(nlohmann::json& out) const override;

    /// The wind step: choose and send the wind on the phone whose archer shoots, draw it.
    void windFunction();
    /// Draws the current wind on the wind bar and its direction mark.
    void drawWind();

protected:
    NetDuelVariables() = default;

    /// Whether a paused duel stops reading the held pointer (a release is taken either way).
    virtual bool pauseStopsAim() const { return false; }
    /// What goes to the other phone.
    virtual void sendWindMessage(int newWind) = 0;
    virtual void sendRestartMessage() = 0;
    virtual void sendPauseMessage(int code) = 0;
    virtual void sendAimMessage(float x, float y, int status) = 0;
    /// The landed shot: the fields SV_collX, SV_collY, objectName, points and scores.
    virtual void sendLandingMessage() = 0;

private:
    /// A shot has been released and has not landed on this phone yet.
    bool shotUnderway() const;
    void restartStep();
    void pauseStep();
    void aimStep();
    void forwardLanding();
};

}  // namespace tvm
