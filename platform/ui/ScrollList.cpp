/*
 * Stacks the active children of a list vertically and keeps its scroll offset within the content.
 * layoutChildren() measures first, then positions, because the offset must be clamped to the new
 * content height before it can place anything. setScroll() relies on the limit found by the latest
 * layout.
 */
#include "platform/ui/ScrollList.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/UiRect.h"

namespace tvm {

void ScrollList::setScroll(float offsetPx) {
    // NaN would pass through the clamp and spoil each later position.
    if (!std::isfinite(offsetPx)) return;
    scroll_ = std::clamp(offsetPx, 0.f, maxScroll_);
}

void ScrollList::layoutChildren() {
    const UiRect* own = gameObject().getComponent<UiRect>();
    const float viewHeight = own ? own->size.y : 0.f;
    std::vector<Transform*> items;
    float content = 2 * padding;
    for (Transform* child : transform().children()) {
        GameObject& o = child->gameObject();
        if (!o.activeSelf() || o.removalPending()) continue;
        const UiRect* r = o.getComponent<UiRect>();
        content += (r ? r->size.y * child->localScale().y : 0.f) + (items.empty() ? 0.f : spacing);
        items.push_back(child);
    }
    contentHeight_ = content;
    maxScroll_ = std::max(0.f, content - viewHeight);
    scroll_ = std::clamp(scroll_, 0.f, maxScroll_);

    // With y pointing up, a 200 high view, padding 10 and no scroll give top 90; a 40 high item is
    // centred at 70.
    float top = viewHeight / 2 - padding + scroll_;
    for (Transform* child : items) {
        const UiRect* r = child->gameObject().getComponent<UiRect>();
        const float h = r ? r->size.y * child->localScale().y : 0.f;
        Vec3 p = child->localPosition();
        p.y = top - h / 2;
        child->setLocalPosition(p);
        top -= h + spacing;
    }
}

void ScrollList::describe(nlohmann::json& out) const {
    out["scroll"] = scroll_;
    out["contentHeight"] = contentHeight_;
    out["spacing"] = spacing;
    out["padding"] = padding;
}

}  // namespace tvm
