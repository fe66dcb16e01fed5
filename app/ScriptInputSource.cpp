/*
 * Turns the events of a script into input for the run, and afterwards confirms that scripted taps
 * landed. Each poll notes the UI's click count, translates the run's frame into the script's and
 * applies that frame's events, remembering each tap it makes. Once the frame has run, checkTaps
 * holds those taps against what the UI says was clicked, so it belongs between one poll and the
 * next. Lookups that match nothing end the poll with a ScriptError.
 */
#include "app/ScriptInputSource.h"

#include "platform/core/Engine.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiSystem.h"

namespace tvm {

ScriptInputSource::ScriptInputSource(const ScriptTimeline& timeline, Engine& engine, UiSystem& ui)
    : timeline_(timeline), engine_(engine), ui_(ui) {}

void ScriptInputSource::tap(Input& input, Button& button, const ScriptEvent& e) {
    const auto center = ui_.screenCenterOf(button.gameObject());
    if (!center)
        throw ScriptError("script line " + std::to_string(e.line) + ": \"" + e.name + "\" is not on screen",
                          ScriptError::kNoMatch);
    // A tap is a press and a release in one frame at the button's centre, as a finger would make it.
    input.pointerDown(*center);
    input.pointerUp(*center);
    // The tap is only requested here; whether the button got it is known after the frame, in
    // checkTaps.
    taps_.push_back({&button, e.name, e.line});
}

void ScriptInputSource::poll(Input& input, long frame) {
    // Cleared before the test for a wait, so a held frame leaves no old taps for checkTaps to
    // judge.
    taps_.clear();
    clicksAtPoll_ = ui_.clickCount();
    if (held_) return;
    // If a wait at script frame 10 ends after run frame 25, the shift is 15, and run frame 26
    // plays script frame 11.
    const long scriptFrame = scriptFrameOf(frame);
    // A new size comes first, so that taps in the same frame find their buttons where they now are.
    for (const ScriptEvent* e : timeline_.eventsAt(scriptFrame)) {
        if (e->kind != ScriptEvent::Kind::Resize) continue;
        const int w = int(e->pixels.x), h = int(e->pixels.y);
        if (resize_)
            resize_(w, h);
        else
            engine_.setScreenSize(w, h);
    }
    for (const ScriptEvent* e : timeline_.eventsAt(scriptFrame)) {
        const std::string where = "script line " + std::to_string(e->line) + ", frame " + std::to_string(scriptFrame);
        switch (e->kind) {
            case ScriptEvent::Kind::Down: input.pointerDown(e->pixels); break;
            case ScriptEvent::Kind::Move: input.pointerMove(e->pixels); break;
            case ScriptEvent::Kind::Up: input.pointerUp(e->pixels); break;
            case ScriptEvent::Kind::Back: input.back(); break;
            case ScriptEvent::Kind::FocusLost: input.focus(false); break;
            case ScriptEvent::Kind::FocusGained: input.focus(true); break;
            case ScriptEvent::Kind::Click: {
                // The name is looked up as the event's turn comes, so the scene at that moment
                // decides, after any resize of this frame.
                Button* b = UiSystem::findButton(engine_.scene(), e->name);
                if (!b)
                    throw ScriptError(where + ": click: no shown button is named \"" + e->name + "\"",
                                      ScriptError::kNoMatch);
                tap(input, *b, *e);
                break;
            }
            case ScriptEvent::Kind::Press: {
                Button* b = UiSystem::findButtonByOperation(engine_.scene(), e->name);
                if (!b)
                    throw ScriptError(where + ": press: no shown button is bound to the operation \"" + e->name + "\"",
                                      ScriptError::kNoMatch);
                tap(input, *b, *e);
                break;
            }
            case ScriptEvent::Kind::Type: {
                InputField* field = UiSystem::findField(engine_.scene(), e->name);
                if (!field)
                    throw ScriptError(where + ": type: no shown input field is named \"" + e->name + "\"",
                                      ScriptError::kNoMatch);
                field->setText(e->text);
                // The text went straight into the field without passing through the input, so the
                // recorder is told separately. It gets the text read back from the field, not the
                // script's own.
                if (auto* recorder = engine_.service<ReplayRecorder>()) recorder->typed(e->name, field->text());
                break;
            }
            case ScriptEvent::Kind::Resize:
                break;  // done above
            case ScriptEvent::Kind::Dump:
            case ScriptEvent::Kind::Screenshot:
            case ScriptEvent::Kind::Wait:
            case ScriptEvent::Kind::Loop:
                break;  // after the frame
        }
    }
}

void ScriptInputSource::checkTaps() {
    // Compared by identity only: the click may have removed the button, or loaded another scene.
    const bool clicked = ui_.clickCount() != clicksAtPoll_;
    for (const PendingTap& t : taps_) {
        if (!clicked || ui_.lastClicked() != static_cast<const void*>(t.button))
            throw ScriptError("script line " + std::to_string(t.line) + ": the tap on \"" + t.what +
                                  "\" did not reach it (something covers it, or it cannot be tapped)",
                              ScriptError::kNoMatch);
    }
    taps_.clear();
}

}  // namespace tvm
