#pragma once
// The local duel's scenes, for the app to register.

namespace tvm {

class SceneRegistry;

class DuelScenes {
public:
    /// Registers "TovinVsMurak".
    static void registerAll(SceneRegistry& registry);
};

}  // namespace tvm
