#pragma once
// A behaviour attached to a scene object. The engine calls its hooks in the frame order:
// awake() when created (once its object is active), start() once before its first update(),
// update() every frame while its object is active and it is enabled.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Collision.h"
#include "platform/core/Operations.h"
#include "platform/core/RoutineScheduler.h"

namespace tvm {

class Engine;
class GameObject;
class Scene;
class Transform;

/// Maps each object of a copied template to its copy.
using CopyMap = std::unordered_map<const GameObject*, GameObject*>;

class Component {
public:
    virtual ~Component();

    /// The class name, as documented and as snapshots show it.
    virtual std::string_view className() const = 0;
    /// A copy of this component for a copied template; null when the kind cannot be copied.
    virtual std::unique_ptr<Component> clone() const = 0;

    /// The object this component is attached to.
    GameObject& gameObject() const { return *owner_; }
    /// The object's transform.
    Transform& transform() const;
    /// The scene the object belongs to.
    Scene& scene() const;
    /// The engine running the scene.
    Engine& engine() const;
    /// The scene's object of that name or path (as Scene::find) that this component cannot do
    /// without; when there is none, a warning says which component missed which name, so that a
    /// builder and its components that no longer agree on a name show in the log.
    GameObject* required(std::string_view name) const;
    /// The same for a collaborator of kind T, named kind in the warning (S is always Scene: it
    /// puts off the look into the scene until T is known).
    template <class T, class S = Scene>
    T* requiredComponent(std::string_view kind) const;

    /// Whether update() runs (the object must be active too).
    bool enabled() const { return enabled_; }
    /// Turns update() on or off.
    void setEnabled(bool on);
    /// Whether start() has run.
    bool started() const { return started_; }
    /// Where the component stands in its scene's creation order: a later one has a larger number.
    long creationSerial() const { return serial_; }

    /// Whether the kind has an update() of its own; kinds without one are left out of the frame's
    /// update step. TVM_COMPONENT and TVM_COMPONENT_UNIQUE answer it from the class itself.
    virtual bool runsUpdate() const { return true; }

    /// Components of a kind with a higher order run their update() after those with a lower one;
    /// equal orders run in creation order.
    virtual int executionOrder() const { return 0; }

    /// Whether the component makes its object the root of an interface (a canvas): then showing,
    /// hiding or enabling anything on or under the object may change the interface's layout.
    virtual bool rootsInterface() const { return false; }

    /// Creation step: runs once, when the component exists and its object is active.
    virtual void awake() {}
    /// Runs once before the first update(), in the frame's start step.
    virtual void start() {}
    /// Runs every frame while the object is active in the hierarchy and the component enabled.
    virtual void update() {}
    /// Runs when the object becomes active in the hierarchy (after awake()).
    virtual void onEnable() {}
    /// Runs when the object stops being active in the hierarchy.
    virtual void onDisable() {}
    /// Runs when the object is removed, or its scene unloaded.
    virtual void onDestroy() {}
    /// A collider of this object touched another collider (after the physics step).
    virtual void onCollisionEnter(const Collision&) {}
    /// Another collider entered a trigger of this object, or this object's collider entered a trigger.
    virtual void onTriggerEnter(GameObject&) {}
    /// The other collider left the trigger.
    virtual void onTriggerExit(GameObject&) {}
    /// The app gained (true) or lost (false) the focus.
    virtual void onApplicationFocus(bool) {}
    /// Declares the operations buttons and scripts may invoke by name.
    virtual void declareOperations(Operations&) {}
    /// Writes the public fields under their documented names, for snapshots.
    virtual void describe(nlohmann::json&) const {}
    /// Adds the names of the images the component draws or may switch to later, so that they are
    /// loaded with its scene rather than on first use during play.
    virtual void listImages(std::vector<std::string>&) const {}
    /// The images to load with the scene while the component's object is hidden: by default all
    /// of listImages(), so that showing it later waits for nothing.
    virtual void listImagesWhileHidden(std::vector<std::string>& out) const { listImages(out); }
    /// After a copy: references into the copied tree can be pointed at the copies.
    virtual void onCopied(const CopyMap&) {}

    /// Invokes the named operation; false when this component has none of that name.
    bool invoke(std::string_view operation);
    /// Whether the component offers the named operation.
    bool hasOperation(std::string_view operation);

    /// Starts a timed routine owned by this component; it stops when the object is hidden or removed.
    RoutineId startRoutine(Routine routine);
    /// Stops one routine of this component.
    void stopRoutine(RoutineId id);
    /// Stops every routine of this component.
    void stopAllRoutines();

protected:
    Component() = default;
    /// Logs that a required object or collaborator is missing (see required()).
    void missing(std::string_view what) const;
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class Engine;
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    long serial_ = 0;  // creation order within the scene
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool leaving_ = false;  // being taken out of the scene's lists (Scene::forgetComponents)
};

template <class T, class S>
T* Component::requiredComponent(std::string_view kind) const {
    T* found = static_cast<S&>(scene()).template findComponent<T>();
    if (!found) missing(kind);
    return found;
}

}  // namespace tvm

/// Whether Type or a base below Component declares update(): &Type::update names the class
/// that last declared it.
#define TVM_OWN_UPDATE(Type) (!std::is_same_v<decltype(&Type::update), void (::tvm::Component::*)()>)

/// Declares className() and clone() for a component class that can be copied with its template.
#define TVM_COMPONENT(Type)                                                               \
public:                                                                                   \
    std::string_view className() const override { return #Type; }                         \
    std::unique_ptr<::tvm::Component> clone() const override { return std::make_unique<Type>(*this); } \
    bool runsUpdate() const override { return TVM_OWN_UPDATE(Type); }                     \
                                                                                          \
private:

/// Declares className() and clone() for a component class that is never copied.
#define TVM_COMPONENT_UNIQUE(Type)                                                      \
public:                                                                                 \
    std::string_view className() const override { return #Type; }                       \
    std::unique_ptr<::tvm::Component> clone() const override { return nullptr; }        \
    bool runsUpdate() const override { return TVM_OWN_UPDATE(Type); }                   \
                                                                                        \
private:
