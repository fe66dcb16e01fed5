#include "online/LobbyBoard.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/UiRect.h"

namespace tvm {
namespace {

// Canvas pixels from the board's top edge: the greeting's centre, the space the greeting takes,
// the create button's row, and the rim and margin under the last row.
constexpr float kGreetingY = 66, kHeader = 96, kCreateRow = 64, kFooter = 48;
constexpr float kCapHeight = 56;

void placeY(GameObject* o, float y) {
    if (!o) return;
    Vec3 p = o->transform().localPosition();
    p.y = y;
    o->transform().setLocalPosition(p);
}

}  // namespace

void LobbyBoard::update() {
    int rows = 0;
    if (list)
        for (Transform* item : list->transform().children())
            if (item->gameObject().activeSelf() && !item->gameObject().removalPending()) ++rows;
    const bool create = createButton && createButton->activeSelf();
    const int shown = std::min(rows, kRowsShown);
    const float listHeight =
        shown > 0 ? float(shown) * kRowHeight + float(shown - 1) * kRowGap + 2 * kListPadding : 0.f;

    // Distances down from the top edge, then the board's own centre.
    float cursor = kHeader;
    const float createAt = cursor + kCreateRow / 2;
    if (create) cursor += kCreateRow;
    const float listAt = cursor + listHeight / 2;
    cursor += listHeight;
    height_ = cursor + kFooter;
    const float half = height_ / 2;

    if (UiRect* own = gameObject().getComponent<UiRect>()) own->size.y = height_;
    placeY(&gameObject(), topY - half);
    placeY(greeting, half - kGreetingY);
    placeY(createButton, half - createAt);
    if (list) {
        placeY(list, half - listAt);
        if (UiRect* r = list->getComponent<UiRect>()) r->size.y = listHeight;
        if (ScrollList* s = list->getComponent<ScrollList>()) {
            s->spacing = kRowGap;
            s->padding = kListPadding;
        }
    }
    placeY(topCap, half - kCapHeight / 2);
    placeY(bottomCap, -half + kCapHeight / 2);
}

void LobbyBoard::describe(nlohmann::json& out) const { out["height"] = height_; }

}  // namespace tvm
