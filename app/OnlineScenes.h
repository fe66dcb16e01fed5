#pragma once
// The online duel's scene, as this build holds it: linked into the program, or in a module beside
// it that is opened when the scene is first built. The room client, its protocol library and TLS
// come with the module, so a game that never goes online never loads them.

#include <string>

namespace tvm {

class Scene;
class SceneRegistry;

class OnlineScenes {
public:
    /// Registers "TvM_Roomnet"; where the build keeps it in a module and the module is missing,
    /// the scene is left out (with a warning) and the rest of the game plays as before.
    static void registerAll(SceneRegistry& registry);
    /// The module's file, or empty when this build links the scene in or the file is missing.
    static std::string modulePath();

private:
    // Opens the module (once) and builds the scene with it; throws when it cannot be opened.
    static void buildFromModule(const std::string& path, Scene& scene);
};

}  // namespace tvm
