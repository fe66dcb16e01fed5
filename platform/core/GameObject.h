#pragma once
// A named scene object: tag, active flag, transform, children and components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace tvm {

class Scene;

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    /// The object's name (not unique in general).
    const std::string& name() const { return name_; }
    /// Renames the object.
    void setName(std::string name) { name_ = std::move(name); }
    /// The tag colliders carry to whatever they touch ("Untagged" by default).
    const std::string& tag() const { return tag_; }
    /// Sets the tag.
    void setTag(std::string tag) { tag_ = std::move(tag); }

    /// The object's own active flag.
    bool activeSelf() const { return active_; }
    /// Whether the object and all its ancestors are active.
    bool activeInHierarchy() const;
    /// Shows or hides the object (and so its subtree). Hiding stops the subtree's routines.
    void setActive(bool active);

    /// The transform: position, rotation, scale, parent and children.
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    /// The scene the object belongs to.
    Scene& scene() const { return *scene_; }
    /// The path of names from the root, joined by "/".
    std::string path() const;
    /// A descendant by a relative path of names ("Child/Grandchild"), or null.
    GameObject* findChild(std::string_view relativePath) const;

    /// Adds a component; its awake() runs at once when the object is active and the scene is live.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    /// The first component of kind T on this object, or null.
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// The first component of kind T on this object or its descendants (depth first), or null.
    template <class T>
    T* getComponentInChildren() const {
        if (T* t = getComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().template getComponentInChildren<T>()) return t;
        return nullptr;
    }
    /// Every component, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// The first component offering the named operation, or null.
    Component* findOperation(std::string_view operation) const;

    /// Whether the object is kept when another scene loads.
    bool persistent() const { return persistent_; }
    /// Keeps the object (a root object) and its subtree when another scene loads.
    void setPersistent(bool keep) { persistent_ = keep; }
    /// Whether removal has been asked for (it happens at the end of the frame).
    bool removalPending() const { return removalPending_; }

private:
    friend class Scene;
    void attach(std::unique_ptr<Component> c);
    void activationChanged(bool nowActive);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool persistent_ = false;
    bool removalPending_ = false;
    long place_ = 0;  // where the object stands in its scene's creation order
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

/// Shows or hides o (see GameObject::setActive); nothing when o is null, so that a scene may
/// leave out an object its components would show.
inline void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace tvm
