#pragma once
// The wind told without colour: whoever draws the wind scales the bar and mirrors the direction
// mark; the gauge, on the bar, reads the wind back from the bar's length and writes its strength as
// a number on the number's text, which hangs at the tail of the direction mark (so it is mirrored
// with the mark to the side the wind comes from, and hidden with it when there is no wind).

#include <string>

#include "platform/core/Component.h"

namespace tvm {

class TextRenderer;

class WindGauge : public Component {
    TVM_COMPONENT(WindGauge)
public:
    /// The object whose text shows the wind's strength; scene data.
    std::string numberName = "windstrength";
    /// The wind the gauge shows now, -8 to 7 (0: none).
    int wind = 0;

    /// Runs after the behaviours that draw the wind.
    int executionOrder() const override { return 20; }
    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;

private:
    void show();
    TextRenderer* number_ = nullptr;
};

}  // namespace tvm
