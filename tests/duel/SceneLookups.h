#pragma once
// What the scene-level test fixtures ask of a loaded scene: whether an object shows, the text of
// its label, and an operation invoked by name as a tapped button would.

#include <string>

#include "platform/core/Scene.h"
#include "platform/ui/Label.h"

namespace tvm {

/// True when an object at that path exists and is active in the hierarchy.
inline bool shownIn(Scene& scene, const std::string& path) {
    GameObject* o = scene.find(path);
    return o && o->activeInHierarchy();
}

/// The text of the label at that path, or empty when there is none.
inline std::string labelTextIn(Scene& scene, const std::string& path) {
    GameObject* o = scene.find(path);
    const Label* l = o ? o->getComponent<Label>() : nullptr;
    return l ? l->text() : std::string();
}

/// Invokes the first component's operation of that name; false when no component has it.
inline bool invokeIn(Scene& scene, const std::string& operation) {
    for (Component* c : scene.components())
        if (c->hasOperation(operation)) {
            c->invoke(operation);
            return true;
        }
    return false;
}

}  // namespace tvm
