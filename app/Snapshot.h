#pragma once
// A snapshot of the running game as one JSON object: frame, time, scene, settings and every object.

#include <nlohmann/json.hpp>
#include <string>

namespace tvm {

class Engine;

class Snapshot {
public:
    /// The snapshot of the engine's current state.
    static nlohmann::json take(Engine& engine);
    /// Writes a snapshot to a file; false (and a log line) when it cannot be written.
    static bool write(Engine& engine, const std::string& path);
};

}  // namespace tvm
