/*
 * An object's effective activity is its own flag combined with those of its ancestors, and
 * component hooks follow changes in that result. Hooks run only while the scene is live; attach()
 * and activationChanged() share the awoken flag, so awake() runs once, before the first
 * onEnable().
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace tvm {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().active_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (active == active_) return;
    const bool was = activeInHierarchy();
    active_ = active;
    const bool now = activeInHierarchy();
    // Showing a child under a hidden parent changes only its own flag: both results are false, so
    // no hook runs until the parent is shown.
    if (was == now) return;
    scene_->activityChanged(*this);
    if (!now) scene_->engine().routines().stopAllInTree(*this);
    if (scene_->live()) activationChanged(now);
}

void GameObject::activationChanged(bool nowActive) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (nowActive) {
            if (!c.awoken_) {
                c.awoken_ = true;
                c.awake();
            }
            // Runs on each activation, unlike awake(). A component that was never awoken gets no
            // onDisable() either.
            c.onEnable();
        } else if (c.awoken_) {
            c.onDisable();
        }
    }
    // The list is copied because a hook may change the children. A child whose own flag is off
    // stays inactive either way, so its subtree is skipped.
    for (Transform* child : std::vector<Transform*>(transform_.children()))
        if (child->gameObject().active_) child->gameObject().activationChanged(nowActive);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // The owner is set before registration and hooks, which may need to reach the object and its
    // scene.
    ref.owner_ = this;
    components_.push_back(std::move(c));
    scene_->registerComponent(ref);
    if (scene_->live() && activeInHierarchy()) {
        ref.awoken_ = true;
        ref.awake();
        ref.onEnable();
    }
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
    return p;
}

GameObject* GameObject::findChild(std::string_view relativePath) const {
    const auto slash = relativePath.find('/');
    const std::string_view head = relativePath.substr(0, slash);
    for (Transform* child : transform_.children()) {
        GameObject& o = child->gameObject();
        if (o.name() != head || o.removalPending()) continue;
        if (slash == std::string_view::npos) return &o;
        // Names may repeat among siblings, so a failed descent goes on to the next match: for
        // "A/B", a first A without B doesn't hide a second A that has one.
        if (GameObject* hit = o.findChild(relativePath.substr(slash + 1))) return hit;
    }
    return nullptr;
}

Component* GameObject::findOperation(std::string_view operation) const {
    for (auto& c : components_)
        if (c->hasOperation(operation)) return c.get();
    return nullptr;
}

}  // namespace tvm
