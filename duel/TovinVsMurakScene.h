#pragma once
// Builds the scene "TovinVsMurak": the field, both archers with every pose frame, the arrows,
// the colliders that end every flight, the effects and pop-ups, the interface and the sounds.

namespace tvm {

class Scene;

class TovinVsMurakScene {
public:
    /// The scene's registered name.
    static constexpr const char* kName = "TovinVsMurak";
    /// Creates the scene's objects and components.
    static void build(Scene& scene);
};

}  // namespace tvm
