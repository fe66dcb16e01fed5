#pragma once
// Builds the archery scene's weapons under its group "Weapons", one of each per row of the weapon
// catalogue: the templates (each weapon makes its own), the rising icons "weapon0", "weapon1", …,
// the weapons' sounds, and the launcher.

namespace tvm {

class GameObject;
class Scene;

class ArcheryWeapons {
public:
    /// Creates the launcher, icons, templates and sounds; group is the scene's "Weapons".
    static void build(Scene& scene, GameObject& group);
};

}  // namespace tvm
