#pragma once
// A snapshot of the running game as one JSON object: frame, time, scene, settings and every object.

#include <nlohmann/json.hpp>
#include <string>

namespace tvm {

class Engine;
class GameObject;

class Snapshot {
public:
    /// The snapshot of the engine's current state.
    static nlohmann::json take(Engine& engine);
    /// The snapshot's entry of one object: name, path, flags, transform, text, sprite, components.
    static nlohmann::json entry(const GameObject& o);
    /// Writes a snapshot to a file; false (and a log line, and no half-written file) when it
    /// cannot be written whole.
    static bool write(Engine& engine, const std::string& path);
};

}  // namespace tvm
