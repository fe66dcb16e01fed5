#pragma once
// Shorthands for scene builders that lay out interfaces: each call creates one element object
// with its rectangle and parts. Positions are canvas pixels from the parent element's centre.

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vec2.h"
#include "platform/render/RenderBackend.h"
#include "platform/ui/UiAnchor.h"

namespace tvm {

class GameObject;
class Label;
class Scene;

class UiBuilder {
public:
    explicit UiBuilder(Scene& scene) : scene_(scene) {}

    /// A canvas (the root of an interface) drawn at the given order.
    GameObject& canvas(const std::string& name, int sortingOrder = 0);
    /// An invisible container that lets taps through, such as a menu's group of buttons.
    GameObject& group(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                      UiAnchor anchor = UiAnchor::Center);
    /// A panel with a background picture (or a flat colour when image is empty) that stops taps.
    GameObject& panel(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& image,
                      Color color = {}, bool blocksTaps = true);
    /// A picture that lets taps through.
    GameObject& image(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& image,
                      Color color = {}, UiAnchor anchor = UiAnchor::Center);
    /// A text label.
    Label& label(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text,
                 float fontSize, Color color, bool bold = false, TextAlign align = TextAlign::Center);
    /// A button showing a picture and optionally a caption, bound to an operation of target; the
    /// caption is laid out in the button's face (Button::kCaptionArea), clear of its rim.
    GameObject& button(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& image,
                       GameObject& target, const std::string& operation, const std::string& caption = {},
                       float fontSize = 28, Color textColor = {}, UiAnchor anchor = UiAnchor::Center);

private:
    GameObject& element(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, UiAnchor anchor);
    Scene& scene_;
};

}  // namespace tvm
