#pragma once
// Feeds a scripted run's input: pointer, back key and focus events, and taps on named buttons.

#include <functional>
#include <string>

#include "app/ScriptTimeline.h"
#include "platform/input/Input.h"

namespace tvm {

class Engine;
class UiSystem;
class Button;

class ScriptInputSource : public InputSource {
public:
    ScriptInputSource(const ScriptTimeline& timeline, Engine& engine, UiSystem& ui);
    /// Applies the events of frame F; throws ScriptError when a click, press or type matches nothing.
    void poll(Input& input, long frame) override;
    /// Who carries out a scripted resize (a window resizes itself); without one the engine's
    /// screen size is set directly.
    void setResizeHandler(std::function<void(int, int)> handler) { resize_ = std::move(handler); }
    /// After the frame: throws ScriptError when a scripted tap did not reach the button it aimed at.
    void checkTaps();

private:
    void tap(Input& input, Button& button, const ScriptEvent& e);

    const ScriptTimeline& timeline_;
    Engine& engine_;
    UiSystem& ui_;
    struct PendingTap {
        Button* button = nullptr;
        std::string what;
        int line = 0;
    };
    std::vector<PendingTap> taps_;
    long clicksAtPoll_ = 0;
    std::function<void(int, int)> resize_;
};

}  // namespace tvm
