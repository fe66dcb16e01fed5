#pragma once
// A struck archer's flinch: for a short time his flinch picture stands in for whatever pose he
// shows (standing, or the computer already lowering its aim), then he stands again and the
// controller's next pose shows as usual. It changes no rule of the duel and ignores any pause,
// so the winning hit's flinch plays while the duel holds before its game-over panel.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tvm {

class HitFlinch : public Component {
    TVM_COMPONENT(HitFlinch)
public:
    /// The object names of the archer's flinch picture and standing figure, and the name prefix
    /// of his pose frames ("tovin": tovin00..65, tovinrope1..10, tovinstable1..10); scene data.
    std::string flinchName;
    std::string idleName;
    std::string prefix;
    /// Seconds a flinch lasts; scene data.
    double holdSec = 0.45;
    /// Seconds left of the current flinch (0: none).
    double remaining = 0;

    /// Runs after the duel's controller, so a pose it shows this frame gives way to the flinch.
    int executionOrder() const override { return 10; }
    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;

    /// Starts (or restarts) the flinch.
    void flinch();

private:
    void showPose(bool flinching);

    GameObject* flinch_ = nullptr;
    GameObject* idle_ = nullptr;
    std::vector<GameObject*> poses_;
};

}  // namespace tvm
