#pragma once
// Registers the online duel's scene.

namespace tvm {

class SceneRegistry;

class RoomnetScenes {
public:
    /// Adds "TvM_Roomnet".
    static void registerAll(SceneRegistry& registry);
};

}  // namespace tvm
