/*
 * Builds, searches, copies and removes the objects of a scene, and keeps the component lists and
 * version counters in step with them. Components enter those lists through registerComponent() and
 * leave through forgetComponents(), which has to run before their objects are freed. Removal has
 * two stages: destroy() only marks a subtree, and flushRemovals() later calls onDestroy(), cuts
 * the links and frees. Objects that outlive a scene go from releasePersistent() to the next
 * scene's adopt(), and finishBuilding() then wakes the shown root trees except those adopted.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <atomic>
#include <typeinfo>
#include <unordered_set>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace tvm {

namespace {
std::atomic<long> nextSceneSerial{1};
}  // namespace

Scene::Scene(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), serial_(nextSceneSerial.fetch_add(1)) {}

Scene::~Scene() {
    live_ = false;
    // A copy of the list: an onDestroy() may create objects (they go without being told).
    const std::vector<GameObject*> all = [&] {
        std::vector<GameObject*> v;
        for (auto& o : objects_) v.push_back(o.get());
        return v;
    }();
    for (GameObject* o : all)
        for (std::size_t i = 0; i < o->components().size(); ++i) {
            // Indexed, with the size read again each time, since an onDestroy() may add components
            // to its own object and move the list's storage.
            Component& c = *o->components()[i];
            engine_.routines().stopAll(c);
            c.onDestroy();
        }
    // Children are owned by this list too: cut the links so no transform points at a freed one.
    for (auto& o : objects_) {
        o->transform_.parent_ = nullptr;
        o->transform_.children_.clear();
    }
    // A second pass for routines that an onDestroy() started: the scheduler holds plain pointers
    // to the owners, which are freed just below.
    for (auto& o : objects_)
        for (auto& c : o->components()) engine_.routines().stopAll(*c);
    components_.clear();
    objects_.clear();
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    o.place_ = nextObjectPlace_++;
    if (parent) o.transform().setParent(&parent->transform(), false);
    return o;
}

GameObject* Scene::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') == std::string_view::npos) {
        for (auto& o : objects_)
            if (o->name() == nameOrPath && !o->removalPending()) return o.get();
        return nullptr;
    }
    const auto slash = nameOrPath.find('/');
    // For "Panel/Child/Icon" the root name is "Panel" and findChild() gets "Child/Icon". When
    // several roots share the name, one without that child does not end the search.
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (auto& o : objects_)
        if (!o->transform().parent() && o->name() == rootName && !o->removalPending())
            if (GameObject* hit = o->findChild(nameOrPath.substr(slash + 1))) return hit;
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag() == tag && !o->removalPending()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform().parent()) out.push_back(o.get());
    return out;
}

// Pairs compare by object first, then by component serial: a component with serial 9 on the object
// at place 2 sorts before one with serial 5 on the object at place 3.
std::pair<long, long> Scene::placeOf(const Component& c) { return {c.owner_->place_, c.serial_}; }

// The owner and its place_ must be set before this call, because the kind lists sort by them.
void Scene::registerComponent(Component& c) {
    c.serial_ = nextSerial_++;
    components_.push_back(&c);
    offerToKinds(c);
    // A component adopted from another scene may have started already and must not be queued to
    // start twice.
    if (!c.started_) pendingStarts_.push_back(&c);
    ++componentsVersion_;
    if (c.owner_) structureChanged(*c.owner_);
    else structureChanged();
}

void Scene::offerToKinds(Component& c) {
    std::vector<signed char>& known = kindsOfClass_[std::type_index(typeid(c))];
    if (known.size() < kinds_.size()) known.resize(kinds_.size(), -1);
    for (std::size_t slot = 0; slot < kinds_.size(); ++slot) {
        KindListBase* kind = kinds_[slot].get();
        // Slot numbers are shared by all scenes, so a kind asked for only elsewhere can leave a
        // null here; componentsOf() fills it with a full scan if this scene asks later.
        if (!kind) continue;
        if (known[slot] < 0) known[slot] = kind->matches(c) ? 1 : 0;
        if (known[slot] > 0) kind->add(c);
    }
}

void Scene::forgetComponents(const std::vector<Component*>& gone, bool interfaceGoes) {
    if (gone.empty()) return;
    for (Component* c : gone) c->leaving_ = true;
    auto isLeaving = [](const Component* c) { return c->leaving_; };
    std::erase_if(components_, isLeaving);
    std::erase_if(pendingStarts_, isLeaving);
    for (auto& kind : kinds_)
        if (kind) kind->forget();
    // Components kept from another scene come back into the lists of the next one.
    for (Component* c : gone) c->leaving_ = false;
    ++componentsVersion_;
    ++structureVersion_;
    ++hierarchyVersion_;
    if (interfaceGoes) ++interfaceVersion_;
}

GameObject& Scene::copyTree(const GameObject& original, GameObject* parent, CopyMap& map,
                            std::vector<std::pair<const Component*, Component*>>& copies) {
    GameObject& copy = createObject(original.name(), parent);
    copy.setTag(original.tag());
    copy.active_ = original.activeSelf();
    Transform& t = copy.transform();
    t.setLocalPosition(original.transform().localPosition());
    t.setLocalRotation(original.transform().localRotation());
    t.setLocalScale(original.transform().localScale());
    map[&original] = &copy;
    for (auto& c : original.components()) {
        auto clone = c->clone();
        if (!clone) {
            Log::warning("Component " + std::string(c->className()) + " on \"" + original.name() +
                         "\" cannot be copied; the copy goes without it");
            continue;
        }
        Component& added = *clone;
        // Attached without waking: the whole tree must exist before any awake() runs.
        added.owner_ = &copy;
        copy.components_.push_back(std::move(clone));
        registerComponent(added);
        copies.emplace_back(c.get(), &added);
    }
    for (Transform* child : original.transform().children()) copyTree(child->gameObject(), &copy, map, copies);
    return copy;
}

GameObject& Scene::instantiate(const GameObject& original, GameObject* parent) {
    CopyMap map;
    std::vector<std::pair<const Component*, Component*>> copies;
    Transform* parentT = parent ? &parent->transform() : nullptr;
    GameObject& copy = copyTree(original, parent, map, copies);
    copy.setName(original.name() + " (copy)");
    // copyTree() copied local values. For an original at local x 2 under an unrotated, unscaled
    // parent at x 5, the root copy would stand at 2 and is moved to 7. Scale is not converted: the
    // copy keeps the original's local scale.
    if (!parentT) {
        // A root copy keeps the original's world placement.
        copy.transform().setPosition(original.transform().position());
        copy.transform().setRotation(original.transform().rotation());
    }
    // Runs only once the map covers the whole tree, so a component can look up the copy of an
    // object that was copied after its own. Waking comes last.
    for (auto& [from, to] : copies) to->onCopied(map);
    if (live_ && copy.activeInHierarchy()) copy.activationChanged(true);
    return copy;
}

namespace {

bool holdsInterfaceRoot(const Transform& t) {
    for (const auto& c : t.gameObject().components())
        if (c->rootsInterface()) return true;
    for (const Transform* child : t.children())
        if (holdsInterfaceRoot(*child)) return true;
    return false;
}

}  // namespace

bool Scene::touchesInterface(const GameObject& where) const {
    for (const Transform* t = where.transform().parent(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (c->rootsInterface()) return true;
    return holdsInterfaceRoot(where.transform());
}

void Scene::activityChanged(const GameObject& where) {
    ++hierarchyVersion_;
    if (touchesInterface(where)) ++interfaceVersion_;
}

// From here on find() and findWithTag() skip the object, but it stays in objects_ and in the
// component lists until flushRemovals().
void Scene::destroy(GameObject& object) {
    if (object.removalPending_) return;
    object.removalPending_ = true;
    removalsPending_ = true;
    marked_.push_back(&object);
    structureChanged(object);
    for (Transform* child : object.transform().children()) destroy(child->gameObject());
}

void Scene::flushRemovals() {
    if (!removalsPending_) return;
    // Tell every object that goes, including children added under it since its removal was asked
    // for and objects that an onDestroy() removes in turn, each round in creation order; pointers
    // stay valid until the end. Only the objects marked are looked at, not the whole scene.
    auto inCreationOrder = [](const GameObject* a, const GameObject* b) { return a->place_ < b->place_; };
    std::size_t told = 0;
    // Each round handles only what was marked since the last one. With A and B marked and A's
    // onDestroy() destroying C, the first round tells A and B, told becomes 2, and the second
    // tells C.
    while (told < marked_.size()) {
        removalsPending_ = false;
        std::sort(marked_.begin() + std::ptrdiff_t(told), marked_.end(), inCreationOrder);
        // Fixed for this round: destroy() may append to marked_ inside the loop, which is also why
        // the loop goes by index.
        const std::size_t end = marked_.size();
        for (std::size_t k = told; k < end; ++k) {
            GameObject* o = marked_[k];
            for (Transform* child : o->transform().children()) destroy(child->gameObject());
            for (std::size_t i = 0; i < o->components().size(); ++i) {
                Component& c = *o->components()[i];
                engine_.routines().stopAll(c);
                c.onDestroy();
            }
        }
        told = end;
    }
    removalsPending_ = false;
    std::vector<GameObject*> going;
    going.swap(marked_);
    std::sort(going.begin(), going.end(), inCreationOrder);
    bool interfaceGoes = false;
    for (GameObject* o : going) {
        // Asked before this object's own links are cut, since the answer depends on its parents
        // and children.
        interfaceGoes = interfaceGoes || touchesInterface(*o);
        for (auto& c : o->components()) engine_.routines().stopAll(*c);  // started by an onDestroy()
        Transform* parent = o->transform_.parent_;
        // Only a parent that stays needs the erase; one that goes clears its whole children list
        // itself.
        if (parent && !parent->gameObject().removalPending_) std::erase(parent->children_, &o->transform_);
        o->transform_.parent_ = nullptr;
        o->transform_.children_.clear();
    }
    std::vector<Component*> gone;
    for (GameObject* o : going)
        for (auto& c : o->components()) gone.push_back(c.get());
    forgetComponents(gone, interfaceGoes);
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->removalPending_; });
}

void Scene::finishBuilding() {
    // Set before waking, so that a copy made during an awake() is woken at once; the list of roots
    // taken below would miss it.
    live_ = true;
    // Objects kept from the previous scene are awake and enabled already.
    for (auto& o : roots())
        if (o->activeInHierarchy() && !adopted_.count(o)) o->activationChanged(true);
    adopted_.clear();
}

std::vector<std::unique_ptr<GameObject>> Scene::releasePersistent() {
    std::unordered_set<const GameObject*> keep;
    for (auto& o : objects_) {
        const Transform* t = &o->transform();
        while (t->parent()) t = t->parent();
        // The root alone decides: a persistent object under an ordinary root stays behind, and an
        // ordinary child of a persistent root goes along.
        if (t->gameObject().persistent() && !o->removalPending()) keep.insert(o.get());
    }
    std::vector<std::unique_ptr<GameObject>> out;
    for (auto& o : objects_)
        if (keep.count(o.get())) out.push_back(std::move(o));
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
    std::vector<Component*> kept;
    for (auto& o : out)
        for (auto& c : o->components()) kept.push_back(c.get());
    forgetComponents(kept);
    ++componentsVersion_;
    return out;
}

void Scene::adopt(std::vector<std::unique_ptr<GameObject>> objects) {
    for (auto& o : objects) {
        o->scene_ = this;
        // Renumbered for this scene, and before registerComponent(), whose kind lists sort by
        // place.
        o->place_ = nextObjectPlace_++;
        adopted_.insert(o.get());
        for (auto& c : o->components()) registerComponent(*c);
        objects_.push_back(std::move(o));
    }
}

}  // namespace tvm
