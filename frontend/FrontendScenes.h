#pragma once

namespace tvm {

class SceneRegistry;

/// The scenes of the front end.
class FrontendScenes {
public:
    /// Registers "FrontPage".
    static void registerAll(SceneRegistry& registry);
};

}  // namespace tvm
