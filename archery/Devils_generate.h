#pragma once
// Sends up a copy of a randomly chosen unlocked devil every 1.3 seconds of unpaused time, from
// below the view at a random x over the river.

#include <vector>

#include "platform/core/Component.h"

namespace tvm {

class QuitPauseGameover;

class Devils_generate : public Component {
    TVM_COMPONENT(Devils_generate)
public:
    /// Seconds between launches.
    static constexpr double kInterval = 1.3;
    /// Where a devil starts: x from kMinX to kMaxX, y kStartY. Between the banks (the river runs
    /// from x = -4.3 to 4.3), so that the widest devil, 2.25 units across as drawn, rises out of the
    /// water and never out of Murak's bank on the right.
    static constexpr float kMinX = 0.75f, kMaxX = 3.15f, kStartY = -6.5f;

    /// Seconds since the last launch.
    double devilInterval = 0;
    /// The index of the highest unlocked devil ("Free_devil", 19 at first, 34 with all bought).
    int freeDevil = 19;
    /// The templates "devil1" … "devil35", index = devil index.
    std::vector<GameObject*> devils;
    QuitPauseGameover* quit_pause_script = nullptr;

    void awake() override;
    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;
};

}  // namespace tvm
