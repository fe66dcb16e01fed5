#include "app/ScriptWait.h"

#include <nlohmann/json.hpp>

#include "app/Snapshot.h"
#include "platform/core/Engine.h"

namespace tvm {
namespace {

// The expected value as the snapshot would hold it: quoted text is text; otherwise a JSON value
// (number, true, false, null, [array]) when it reads as one, else the word itself as text.
nlohmann::json expected(const ScriptEvent& wait) {
    if (wait.quotedValue) return wait.text;
    nlohmann::json v = nlohmann::json::parse(wait.text, nullptr, false);
    if (v.is_discarded() || v.is_object() || v.is_string()) return wait.text;
    return v;
}

// The value at "COMPONENT.FIELD[.MORE]" or "ENTRY" of an object's snapshot entry, or null.
const nlohmann::json* lookUp(const nlohmann::json& entry, const std::string& key) {
    const nlohmann::json* at = &entry;
    std::size_t begin = 0;
    if (key.find('.') != std::string::npos) {
        if (!entry.contains("components")) return nullptr;
        at = &entry["components"];
    }
    while (begin <= key.size()) {
        const std::size_t dot = std::min(key.find('.', begin), key.size());
        const std::string part = key.substr(begin, dot - begin);
        if (!at->is_object() || !at->contains(part)) return nullptr;
        at = &(*at)[part];
        begin = dot + 1;
    }
    return at;
}

}  // namespace

bool ScriptWait::holds(Engine& engine, const ScriptEvent& wait, std::string& seen) {
    const bool shownKey = wait.key == "visible" || wait.key == "hidden";
    const nlohmann::json want = shownKey ? nlohmann::json() : expected(wait);
    int found = 0;
    bool anyVisible = false;
    seen.clear();
    for (auto& o : engine.scene().objects()) {
        if (o->removalPending() || o->name() != wait.name) continue;
        ++found;
        if (shownKey) {
            anyVisible |= o->activeInHierarchy();
            continue;
        }
        const nlohmann::json entry = Snapshot::entry(*o);
        const nlohmann::json* value = lookUp(entry, wait.key);
        // Text fields hold numbers as text ("20" coins on a label): an unquoted word matches its text.
        if (value && (*value == want || (!wait.quotedValue && value->is_string() && *value == wait.text))) return true;
        if (seen.empty()) seen = value ? value->dump() : "no " + wait.key + " on it";
    }
    if (found == 0) {
        seen = "no object named \"" + wait.name + "\" in the scene \"" + engine.scene().name() + "\"";
        return wait.key == "hidden";
    }
    if (shownKey) {
        seen = anyVisible ? "visible" : "hidden";
        return anyVisible == (wait.key == "visible");
    }
    return false;
}

}  // namespace tvm
