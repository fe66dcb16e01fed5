#include "archery/SkyShade.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "archery/Archery.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace tvm {
namespace {

// The light left on the background pictures under a black sky.
constexpr Color kNight{0.2f, 0.22f, 0.34f, 1};

}  // namespace

void SkyShade::paint(const Component& painter, Camera* cam, const Color& c) {
    if (painters_.empty()) {
        // The pictures' own colours are taken before the first weapon shades them, never while
        // another one has them darkened.
        pictures_.clear();
        if (Archery* archery = scene().findComponent<Archery>())
            for (GameObject* bg : archery->backGround)
                if (auto* sprite = bg ? bg->getComponent<SpriteRenderer>() : nullptr)
                    pictures_.emplace_back(bg, sprite->color());
    }
    auto it = std::find_if(painters_.begin(), painters_.end(), [&](const auto& p) { return p.first == &painter; });
    if (it == painters_.end())
        painters_.emplace_back(&painter, c);
    else
        it->second = c;
    show(cam, c);
}

void SkyShade::leave(const Component& painter, Camera* cam, const Color& sky) {
    auto it = std::find_if(painters_.begin(), painters_.end(), [&](const auto& p) { return p.first == &painter; });
    if (it == painters_.end()) return;
    painters_.erase(it);
    if (!painters_.empty()) {
        show(cam, painters_.back().second);
        return;
    }
    if (cam) cam->backgroundColor = sky;
    for (auto [bg, own] : pictures_)
        if (auto* sprite = bg->getComponent<SpriteRenderer>()) sprite->setColor(own);
    pictures_.clear();
}

void SkyShade::show(Camera* cam, const Color& c) {
    if (cam) cam->backgroundColor = c;
    // The landscape under a black sky is a moonlit night, not nothing: the pictures keep a dim
    // bluish light, so the banks, the river and the temples still show while the storm lasts.
    const Color light{kNight.r + (1 - kNight.r) * c.r, kNight.g + (1 - kNight.g) * c.g, kNight.b + (1 - kNight.b) * c.b,
                      1};
    for (auto [bg, own] : pictures_)
        if (auto* sprite = bg->getComponent<SpriteRenderer>())
            sprite->setColor({own.r * light.r, own.g * light.g, own.b * light.b, own.a});
}

void SkyShade::describe(nlohmann::json& out) const { out["painters"] = painters(); }

}  // namespace tvm
