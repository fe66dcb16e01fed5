#pragma once
// A sprite-sequence effect (blood, splash, dust): showing its object plays the frames once, each
// for frameTime seconds, and hides the object again, ready to be shown anew. It ignores any pause.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tvm {

class SpriteRenderer;

class bloodWaterAnim : public Component {
    TVM_COMPONENT(bloodWaterAnim)
public:
    /// The frames' image names; supplied by the scene.
    std::vector<std::string> bloodSprites;
    /// The object's sprite renderer, where the frames are shown.
    SpriteRenderer* blood = nullptr;
    /// Seconds the current frame has been shown.
    double myBloodTime = 0;
    /// Seconds each frame is shown; supplied by the scene.
    double frameTime = 0.05;
    /// Frames to play; supplied by the scene.
    int nosOfsprite = 0;
    /// The current frame, 0 at the start of each play.
    int a = 0;

    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;
    void listImages(std::vector<std::string>& out) const override {
        out.insert(out.end(), bloodSprites.begin(), bloodSprites.end());
    }
};

}  // namespace tvm
