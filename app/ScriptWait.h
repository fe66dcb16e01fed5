#pragma once
// The condition of a script's wait event, checked against the running scene after each frame.

#include <string>

#include "app/ScriptTimeline.h"

namespace tvm {

class Engine;

class ScriptWait {
public:
    /// Whether the wait's condition holds in the engine's scene now. "visible": an object of that
    /// name is active in the hierarchy; "hidden": none is (an absent object is hidden); otherwise
    /// an object of that name whose snapshot entry, or component field for "COMPONENT.FIELD",
    /// equals the expected value (as JSON, or as text for a text field). `seen` tells what was found, for the message
    /// when time runs out.
    static bool holds(Engine& engine, const ScriptEvent& wait, std::string& seen);
};

}  // namespace tvm
