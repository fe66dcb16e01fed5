#pragma once
// Registers the online duel's scene.

namespace tvm {

class Scene;
class SceneRegistry;

class RoomnetScenes {
public:
    /// Adds "TvM_Roomnet".
    static void registerAll(SceneRegistry& registry);
    /// The name of the scene builder a build that keeps the online duel in a module looks up in it.
    static constexpr const char* kModuleEntry = "tvm_roomnet_build";
};

}  // namespace tvm

/// Builds "TvM_Roomnet" into the scene: the online duel module's entry (see RoomnetScenes::kModuleEntry).
extern "C" void tvm_roomnet_build(tvm::Scene& scene);
