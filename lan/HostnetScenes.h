#pragma once
// Registers the local-network duel's scene.

namespace tvm {

class SceneRegistry;

class HostnetScenes {
public:
    /// Adds "TvM_Hostnet".
    static void registerAll(SceneRegistry& registry);
};

}  // namespace tvm
