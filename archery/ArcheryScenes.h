#pragma once
// The single-player archery scenes, for the app to register.

namespace tvm {

class SceneRegistry;

class ArcheryScenes {
public:
    /// Registers "Archery".
    static void registerAll(SceneRegistry& registry);
};

}  // namespace tvm
