/*
 * Creates the objects a weapon template is assembled from, either a sized and ordered image or an
 * empty root to hang parts on.
 */
#include "archery/WeaponParts.h"

#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"

namespace tvm {

GameObject& WeaponParts::picture(Scene& scene, const std::string& name, const std::string& image, Vec2 size, Vec3 at,
                                 GameObject* parent, int order) {
    GameObject& o = scene.createObject(name, parent);
    o.transform().setLocalPosition(at);
    auto& sprite = o.addComponent<SpriteRenderer>(image);
    sprite.setSize(size);
    sprite.setSortingOrder(order);
    return o;
}

GameObject& WeaponParts::root(Scene& scene, GameObject& group, const std::string& name) {
    GameObject& r = scene.createObject(name, &group);
    // Set as a position, not a local one as in picture(), so the group's own place doesn't shift
    // the template.
    r.transform().setPosition({0, 0, 0});
    return r;
}

}  // namespace tvm
