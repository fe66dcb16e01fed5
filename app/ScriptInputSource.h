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
    /// Applies the events of the script's frame for the run's frame F (none while a wait holds
    /// the script); throws ScriptError when a click, press or type matches nothing.
    void poll(Input& input, long frame) override;
    /// The script's frame for the run's frame: the run's frame less the frames waits have taken.
    long scriptFrameOf(long runFrame) const { return runFrame - shift_; }
    /// A wait holds the script: the coming frames get no scripted input.
    void hold() { held_ = true; }
    /// The wait is over after the run's frame runFrame; the script's next frame follows it.
    void resume(long runFrame, long scriptFrame) {
        held_ = false;
        shift_ = runFrame - scriptFrame;
    }
    /// Whether a wait holds the script.
    bool held() const { return held_; }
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
    long shift_ = 0;
    bool held_ = false;
    std::function<void(int, int)> resize_;
};

}  // namespace tvm
