#include "archery/SkyShade.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "archery/Archery.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace tvm {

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
    for (auto [bg, own] : pictures_)
        if (auto* sprite = bg->getComponent<SpriteRenderer>())
            sprite->setColor({own.r * c.r, own.g * c.g, own.b * c.b, own.a});
}

void SkyShade::describe(nlohmann::json& out) const { out["painters"] = painters(); }

}  // namespace tvm
