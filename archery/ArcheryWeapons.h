#pragma once
// Builds the archery scene's weapons under its group "Weapons": the launcher, the ten rising
// icons "weapon0" … "weapon9", the weapon templates with their parts (pictures, colliders and
// the kill tags the devils react to) and the weapons' sounds.

namespace tvm {

class GameObject;
class Scene;

class ArcheryWeapons {
public:
    /// Creates the launcher, icons, templates and sounds; group is the scene's "Weapons".
    static void build(Scene& scene, GameObject& group);
};

}  // namespace tvm
