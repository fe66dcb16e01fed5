#pragma once
// Builds the scene "TvM_Roomnet": the duel's field, archers, arrows and interface with the online
// behaviours, the chat box, the name entry, the lobby with its scrolling room list, the message
// box, the quit panels, the player-left panel, and the pause and game-over menus.

namespace tvm {

class Scene;

class TvM_RoomnetScene {
public:
    /// The scene's registered name.
    static constexpr const char* kName = "TvM_Roomnet";
    /// Creates the scene's objects and components.
    static void build(Scene& scene);
};

}  // namespace tvm
