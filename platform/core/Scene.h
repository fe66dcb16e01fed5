#pragma once
// The objects of one loaded scene, in creation order, with look-ups, copies and removal.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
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
    /// Unique among the scenes of the process: tells a new scene from an old one made at the same address.
    long serial() const { return serial_; }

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
        for (T* t : componentsOf<T>()) {
            if (t->gameObject().activeInHierarchy()) return t;
            if (!hidden) hidden = t;
        }
        return hidden;
    }
    /// Every component of kind T, in creation order of their objects (a copy: safe to keep while
    /// components come and go).
    template <class T>
    std::vector<T*> findComponents() const {
        return componentsOf<T>();
    }
    /// Every component of kind T or a kind derived from it, shown or hidden, in creation order of
    /// their objects (an object's own components in the order added). The list is made by one scan
    /// the first time a kind is asked for and kept up to date from then on, so asking again costs
    /// nothing. The reference stays valid for the scene's life; it changes when components of the
    /// kind are added or removed, so do not add such components while iterating it.
    template <class T>
    const std::vector<T*>& componentsOf() const {
        static_assert(std::is_base_of_v<Component, T>);
        const std::size_t slot = kindSlot<T>();
        if (slot >= kinds_.size()) kinds_.resize(slot + 1);
        if (!kinds_[slot]) {
            auto list = std::make_unique<KindList<T>>();
            for (auto& o : objects_)
                for (auto& c : o->components()) list->offer(*c);
            kinds_[slot] = std::move(list);
        }
        return static_cast<const KindList<T>&>(*kinds_[slot]).items;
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
    /// Bumped whenever a component is added, removed, enabled or disabled, or an object is shown,
    /// hidden, re-parented or marked for removal: whatever may change which components are shown
    /// or where the interface lays them out. Positions, scales and component fields do not bump it.
    long hierarchyVersion() const { return hierarchyVersion_; }
    /// Records a change of the kind hierarchyVersion() counts (the engine calls it; so may a
    /// component whose own state decides what its children show).
    void hierarchyChanged() {
        ++hierarchyVersion_;
        ++interfaceVersion_;
    }
    /// Bumped whenever a component is added or removed, or an object is re-parented or marked for
    /// removal: what may change which object a component belongs under.
    long structureVersion() const { return structureVersion_; }
    /// Bumped as hierarchyVersion() is, except when an object that is neither an interface root (a
    /// canvas), nor under one, nor above one is shown or hidden, has a component added, enabled,
    /// disabled or removed, is marked for removal or is re-parented (from such a place to
    /// another): such a change cannot move or show anything on the interface.
    long interfaceVersion() const { return interfaceVersion_; }
    /// Whether a change to the object may move or show something on the interface: it, an object
    /// above it or one below it is an interface root (a canvas).
    bool touchesInterface(const GameObject& where) const;
    /// Records that an object was shown or hidden, or one of its components enabled or disabled.
    void activityChanged(const GameObject& where);
    /// Records that a component was added or removed, or an object re-parented or marked for removal.
    void structureChanged() {
        ++structureVersion_;
        hierarchyChanged();
    }
    /// Records a change of the kind structureChanged() records, made to where; the interface
    /// counts it only when it did or does touch the interface (wasOnInterface: before the change).
    void structureChanged(const GameObject& where, bool wasOnInterface = false) {
        ++structureVersion_;
        ++hierarchyVersion_;
        if (wasOnInterface || touchesInterface(where)) ++interfaceVersion_;
    }
    /// The components that have not run start() yet, in creation order.
    const std::vector<Component*>& pendingStarts() const { return pendingStarts_; }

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
    friend class Engine;
    friend class GameObject;
    // The components of one kind, kept sorted by where their objects stand in objects_.
    struct KindListBase {
        virtual ~KindListBase() = default;
        // Whether components of c's class belong in the list.
        virtual bool matches(Component& c) const = 0;
        // Adds a component that matches.
        virtual void add(Component& c) = 0;
        virtual void forget() = 0;
    };
    template <class T>
    struct KindList final : KindListBase {
        std::vector<T*> items;
        bool matches(Component& c) const override { return dynamic_cast<T*>(&c) != nullptr; }
        void offer(Component& c) {
            if (matches(c)) add(c);
        }
        void add(Component& c) override {
            T* t = dynamic_cast<T*>(&c);
            // Nearly always the newest object: the search is a formality at the end.
            auto at = std::upper_bound(items.begin(), items.end(), t, [](const T* a, const T* b) {
                return Scene::placeOf(*a) < Scene::placeOf(*b);
            });
            items.insert(at, t);
        }
        // Takes out the components marked as leaving.
        void forget() override {
            std::erase_if(items, [](const T* t) { return Scene::leaving(*t); });
        }
    };
    static std::size_t nextKindSlot() {
        static std::size_t next = 0;
        return next++;
    }
    template <class T>
    static std::size_t kindSlot() {
        static const std::size_t slot = nextKindSlot();
        return slot;
    }
    // Orders components as objects_ then each object's components list does.
    static std::pair<long, long> placeOf(const Component& c);
    static bool leaving(const Component& c) { return c.leaving_; }
    // Takes the given components out of every list the scene keeps of them: one pass over each
    // list, whatever their number.
    // The interface counts the change only when interfaceGoes.
    void forgetComponents(const std::vector<Component*>& gone, bool interfaceGoes = true);
    void registerComponent(Component& c);
    // Puts a new component in the lists of the kinds it is of.
    void offerToKinds(Component& c);
    GameObject& copyTree(const GameObject& original, GameObject* parent, CopyMap& map,
                         std::vector<std::pair<const Component*, Component*>>& copies);

    Engine& engine_;
    std::string name_;
    long serial_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    long nextSerial_ = 1;
    long componentsVersion_ = 0;
    long hierarchyVersion_ = 0;
    long structureVersion_ = 0;
    long interfaceVersion_ = 0;
    long nextObjectPlace_ = 1;
    std::vector<Component*> pendingStarts_;
    mutable std::vector<std::unique_ptr<KindListBase>> kinds_;  // by kindSlot<T>()
    // For each class of component met, whether it is of each kind (by kind slot; -1: not asked
    // yet): a burst of new objects then costs a look-up per component, not a cast per kind.
    std::unordered_map<std::type_index, std::vector<signed char>> kindsOfClass_;
    bool live_ = false;
    bool removalsPending_ = false;
    std::vector<GameObject*> marked_;  // marked for removal since the last flush, in the order marked
    std::unordered_set<const GameObject*> adopted_;  // kept from the previous scene, until woken
};

}  // namespace tvm
