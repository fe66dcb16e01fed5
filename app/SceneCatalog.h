#pragma once

#include "platform/replay/ReplayRecorder.h"

namespace tvm {

class SceneRegistry;

/// Every scene of the game, registered by name.
class SceneCatalog {
public:
    /// Registers the scenes of every subsystem.
    static void registerAll(SceneRegistry& registry);
    /// The scenes recorded as games, each with the settings that change how it plays or what it
    /// shows (the rules chosen in the menus, what is owned, coins and best scores on screen).
    static ReplayRecorder::Games recordedGames();
};

}  // namespace tvm
