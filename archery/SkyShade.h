#pragma once
// The sky while weapons darken it. Each weapon that changes the sky paints it through here; the
// camera and the background pictures get their own colours back only when the last of them has
// ended. When one ends while another still runs, the sky takes the colour the other painted last,
// so two overlapping storms never leave a bright sky under a running one, nor a dark one after.

#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace tvm {

class Camera;

class SkyShade : public Component {
    TVM_COMPONENT_UNIQUE(SkyShade)
public:
    /// Sets the camera's background to c and shades the scene's background pictures with it,
    /// keeping a dim night light on them under black (white shows a picture as it is); painter
    /// joins the weapons that hold the sky if it is new.
    void paint(const Component& painter, Camera* cam, const Color& c);
    /// The painter lets go of the sky. The last to leave gives the camera the colour sky and the
    /// pictures their own colours; otherwise the sky shows what the latest remaining painter
    /// painted. A painter that never painted is ignored.
    void leave(const Component& painter, Camera* cam, const Color& sky);
    /// How many weapons hold the sky now.
    int painters() const { return int(painters_.size()); }

    void describe(nlohmann::json& out) const override;

private:
    void show(Camera* cam, const Color& c);

    std::vector<std::pair<const Component*, Color>> painters_;  // in the order they came, each's last colour
    std::vector<std::pair<GameObject*, Color>> pictures_;       // the backgrounds and their own colours
};

}  // namespace tvm
