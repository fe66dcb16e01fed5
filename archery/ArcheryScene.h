#pragma once
// Builds the scene "Archery": the field with its water line and boundary, Tovin with every pose
// frame, the single arrow, the 35 devil templates, the splashes, pop-ups and bonus coin, the arrow
// row, score and coin labels, the pause, quit, game-over and rate panels, and the sounds.

namespace tvm {

class Scene;

class ArcheryScene {
public:
    /// The scene's registered name.
    static constexpr const char* kName = "Archery";
    /// Creates the scene's objects and components.
    static void build(Scene& scene);
};

}  // namespace tvm
