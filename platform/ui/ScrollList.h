#pragma once
// A vertical list: its shown children are stacked from the top of its rectangle (each child's
// localPosition.y is set by the list; x is kept), clipped to the rectangle, and dragged up and
// down to scroll. A press that moves less than the drag threshold stays a tap on the item.

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/UiElement.h"

namespace tvm {

class ScrollList : public UiElement {
    TVM_COMPONENT(ScrollList)
public:
    /// How far (canvas pixels) a press must move before it drags the list instead of tapping.
    static constexpr float kDragThresholdPx = 12.f;

    /// Canvas pixels between neighbouring items.
    float spacing = 10;
    /// Canvas pixels above the first item and below the last.
    float padding = 10;

    /// How far the content is scrolled up, canvas pixels (0: the first item at the top).
    float scroll() const { return scroll_; }
    /// Scrolls to an offset, kept between 0 and maxScroll().
    void setScroll(float offsetPx);
    /// Height of the stacked items with spacing and padding, canvas pixels (as last laid out).
    float contentHeight() const { return contentHeight_; }
    /// The largest scroll offset: content height beyond the list's own height.
    float maxScroll() const { return maxScroll_; }
    /// Places the shown children for the current scroll offset; the interface system calls it
    /// before every hit test and drawing.
    void layoutChildren();

    bool catchesPointer() const override { return true; }
    void describe(nlohmann::json& out) const override;

private:
    float scroll_ = 0;
    float contentHeight_ = 0;
    float maxScroll_ = 0;
};

}  // namespace tvm
