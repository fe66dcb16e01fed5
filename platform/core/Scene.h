#pragma once
// The objects of one loaded scene, in creation order, with look-ups, copies and removal.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/GameObject.h"

namespace tvm {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene's registered name.
    const std::string& name() const { return name_; }
    /// The engine running it.
    Engine& engine() const { return engine_; }

    /// Creates an object under parent (a root object when null).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    /// An object by path from a root ("Panel/Child") or, for a plain name, the first object of
    /// that name anywhere, shown or hidden; null when none matches.
    GameObject* find(std::string_view nameOrPath) const;
    /// The first object carrying the tag, or null.
    GameObject* findWithTag(std::string_view tag) const;
    /// The scene's component of kind T (one on a shown object if there is one), or null.
    template <class T>
    T* findComponent() const {
        T* hidden = nullptr;
        for (auto& o : objects_)
            if (T* t = o->getComponent<T>()) {
                if (o->activeInHierarchy()) return t;
                if (!hidden) hidden = t;
            }
        return hidden;
    }
    /// Every component of kind T, in creation order of their objects.
    template <class T>
    std::vector<T*> findComponents() const {
        std::vector<T*> out;
        for (auto& o : objects_)
            for (auto& c : o->components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }

    /// Copies an object tree with its components; the copy is named "<name> (copy)" and starts like any new object.
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    /// Removes the object and its subtree at the end of the frame.
    void destroy(GameObject& object);

    /// Every object, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    /// The root objects, in creation order.
    std::vector<GameObject*> roots() const;
    /// Every component, in creation order.
    const std::vector<Component*>& components() const { return components_; }
    /// Bumped whenever components are added or removed.
    long componentsVersion() const { return componentsVersion_; }

    /// Whether the builder has finished (components added from now on wake at once).
    bool live() const { return live_; }
    /// Ends the building phase: wakes every component of the shown objects, in creation order.
    void finishBuilding();
    /// Carries out the removals asked for this frame.
    void flushRemovals();
    /// Takes the persistent root objects (with their subtrees) out of this scene.
    std::vector<std::unique_ptr<GameObject>> releasePersistent();
    /// Takes in objects released by another scene.
    void adopt(std::vector<std::unique_ptr<GameObject>> objects);

private:
    friend class GameObject;
    void registerComponent(Component& c);
    GameObject& copyTree(const GameObject& original, GameObject* parent, CopyMap& map,
                         std::vector<std::pair<const Component*, Component*>>& copies);

    Engine& engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    long nextSerial_ = 1;
    long componentsVersion_ = 0;
    bool live_ = false;
    bool removalsPending_ = false;
    std::unordered_set<const GameObject*> adopted_;  // kept from the previous scene, until woken
};

}  // namespace tvm
