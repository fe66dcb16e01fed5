/*
 * Assembles interface objects from a transform, a UiRect and the components that draw or react.
 * The public calls, apart from canvas(), go through element(), which parents the object, positions
 * it and gives it its rectangle; they then add and fill in their own component. Everything is
 * created in the one scene given to the constructor, and the returned references allow further
 * changes.
 */
#include "platform/ui/UiBuilder.h"

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiRect.h"

namespace tvm {

GameObject& UiBuilder::canvas(const std::string& name, int sortingOrder) {
    GameObject& o = scene_.createObject(name);
    o.addComponent<Canvas>().sortingOrder = sortingOrder;
    return o;
}

// The position goes to the transform and the size to the UiRect, so layout can later shift the
// element by its anchor without changing what was set here.
GameObject& UiBuilder::element(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, UiAnchor anchor) {
    GameObject& o = scene_.createObject(name, &parent);
    o.transform().setLocalPosition({pos.x, pos.y, 0});
    o.addComponent<UiRect>(size, anchor);
    return o;
}

GameObject& UiBuilder::group(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, UiAnchor anchor) {
    return element(parent, name, pos, size, anchor);
}

// Panels are centre-anchored; a caller wanting another edge has to change the UiRect of the
// returned object.
GameObject& UiBuilder::panel(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                             const std::string& image, Color color, bool blocksTaps) {
    GameObject& o = element(parent, name, pos, size, UiAnchor::Center);
    Panel& p = o.addComponent<Panel>();
    p.image = image;
    p.color = color;
    p.blocksTaps = blocksTaps;
    return o;
}

GameObject& UiBuilder::image(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                             const std::string& picture, Color color, UiAnchor anchor) {
    GameObject& o = element(parent, name, pos, size, anchor);
    Image& i = o.addComponent<Image>(picture);
    i.color = color;
    return o;
}

// Returns the component rather than the object, so that callers can keep it and change the text
// later.
Label& UiBuilder::label(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text,
                        float fontSize, Color color, bool bold, TextAlign align) {
    GameObject& o = element(parent, name, pos, size, UiAnchor::Center);
    Label& l = o.addComponent<Label>(text);
    l.fontSize = fontSize;
    l.color = color;
    l.bold = bold;
    l.alignment = align;
    return l;
}

GameObject& UiBuilder::button(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                              const std::string& picture, GameObject& target, const std::string& operation,
                              const std::string& caption, float fontSize, Color textColor, UiAnchor anchor) {
    GameObject& o = element(parent, name, pos, size, anchor);
    o.addComponent<Image>(picture);
    o.addComponent<Button>(&target, operation);
    // The caption is a child object, so it is laid out relative to the button and shares its
    // pressed and disabled look. Its area is a fraction of the button's size: a fraction of 0.5 on
    // a 200 wide button would give 100. An empty caption creates no child.
    if (!caption.empty())
        label(o, name + "_Text", {0, size.y * Button::kCaptionRaise},
              {size.x * Button::kCaptionArea.x, size.y * Button::kCaptionArea.y}, caption, fontSize, textColor, true);
    return o;
}

}  // namespace tvm
