/*
 * Plays a short burst by working out every child's place, size and colour from the elapsed time
 * alone. start() lays out the first moment, update() advances the clock and lays it out again, and
 * the object is destroyed once kSec is reached. Nothing is carried from frame to frame but
 * elapsed, so uneven frame times do not alter the path.
 */
#include "archery/DevilBurst.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"

namespace tvm {

void DevilBurst::start() { place(); }

void DevilBurst::update() {
    elapsed += engine().deltaTime();
    if (elapsed >= kSec) {
        scene().destroy(gameObject());
        return;
    }
    place();
}

void DevilBurst::place() {
    const float t = float(std::min(1.0, elapsed / kSec));
    // Halfway through, t = 0.5 gives 1 - 0.25 = 0.75, so three quarters of the distance is already
    // covered.
    const float out = 1 - (1 - t) * (1 - t);  // fast, then slowing
    const auto& children = transform().children();
    // Child 0 is the ring and is not counted. With no shards this is 0, but then the branch that
    // divides by it is never reached.
    const int shards = int(children.size()) - 1;
    for (int i = 0; i < int(children.size()); ++i) {
        Transform* c = children[std::size_t(i)];
        auto* sprite = c->gameObject().getComponent<SpriteRenderer>();
        if (!sprite) continue;
        if (i == 0) {
            const float size = 0.3f + 0.7f * out;  // of its widest, kRingSize
            c->setLocalScale({size, size, 1});
            // Each channel is mixed half with white, so 0.2 becomes 0.6 and the ring is paler than
            // the shards.
            sprite->setColor(Color{0.5f + 0.5f * color.r, 0.5f + 0.5f * color.g, 0.5f + 0.5f * color.b, 0.9f * (1 - t)});
        } else {
            // Evenly round, each a little off the even step so that the ring of shards is not a wheel.
            const float a = 6.2831853f * (float(i - 1) + 0.37f * float((i * 7) % 3)) / float(shards);
            // The last factor runs from 0.75 to 1 in a cycle of four, so shards end between 1.2
            // and 1.6 units out.
            const float reach = kReach * out * (0.75f + 0.25f * float((i * 5) % 4) / 3);
            c->setLocalPosition({reach * std::cos(a), reach * std::sin(a), 0});
            c->setLocalRotation(a * 57.29578f);
            const float s = 1 - 0.5f * t;
            c->setLocalScale({s, s, 1});
            sprite->setColor(color.withAlpha(1 - t * t));
        }
        // Children are switched on only after being placed and coloured, so none shows in its
        // template pose.
        if (!c->gameObject().activeSelf()) c->gameObject().setActive(true);
    }
}

void DevilBurst::describe(nlohmann::json& out) const { out["elapsed"] = elapsed; }

}  // namespace tvm
