#pragma once

namespace tvm {

class SceneRegistry;

/// Every scene of the game, registered by name.
class SceneCatalog {
public:
    /// Registers the scenes of every subsystem.
    static void registerAll(SceneRegistry& registry);
};

}  // namespace tvm
