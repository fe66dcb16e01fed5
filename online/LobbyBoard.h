#pragma once
// The lobby's board, as tall as what it shows: the greeting, the create-room button while it is
// shown, and the rooms listed, up to kRowsShown of them (a longer list scrolls inside it). Its top
// edge stays under the message box; the board's picture is drawn at the height it needs, with its
// top and bottom strips laid over its ends so its rim keeps its shape at every height.

#include "platform/core/Component.h"

namespace tvm {

class LobbyBoard : public Component {
    TVM_COMPONENT(LobbyBoard)
public:
    /// Rooms shown at once; more scroll.
    static constexpr int kRowsShown = 3;
    /// A room's row and the gap between rows, canvas pixels.
    static constexpr float kRowHeight = 60, kRowGap = 8, kListPadding = 6;

    /// The board's top edge, canvas pixels above its parent's centre.
    float topY = 112;
    /// What the board holds and the strips over its ends; scene data.
    GameObject* greeting = nullptr;
    GameObject* createButton = nullptr;
    GameObject* list = nullptr;
    GameObject* topCap = nullptr;
    GameObject* bottomCap = nullptr;

    void update() override;
    void describe(nlohmann::json& out) const override;

private:
    float height_ = 0;
};

}  // namespace tvm
