#pragma once
// Builds the scene "TvM_Hostnet": the duel's field, archers, arrows and interface with the
// local-network behaviours, the connection panel with the name field and role buttons, the
// message box, the quit panels, the pause and game-over menus, and the object "NetworkManager"
// that outlives the scene.

namespace tvm {

class Scene;

class TvM_HostnetScene {
public:
    /// The scene's registered name.
    static constexpr const char* kName = "TvM_Hostnet";
    /// Creates the scene's objects and components.
    static void build(Scene& scene);
};

}  // namespace tvm
