#pragma once
// A tappable element bound to a named operation on a target object. It clicks when the pointer
// is released over the same button it went down on, and is drawn darker and slightly smaller
// while held over it. Its look comes from a Panel or Image on the same object and an optional
// child Label.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/core/Vec2.h"
#include "platform/ui/OperationBinding.h"
#include "platform/ui/UiElement.h"

namespace tvm {

class Label;

class Button : public UiElement {
    TVM_COMPONENT(Button)
public:
    Button() = default;
    /// A button invoking `operation` on `target` when clicked.
    Button(GameObject* target, std::string operation) : onClick{target, std::move(operation)} {}
    Button(const Button& other)
        : UiElement(other),
          interactable(other.interactable),
          fadesWhenDisabled(other.fadesWhenDisabled),
          onClick(other.onClick) {}

    /// Scale and darkening of a button while it is held.
    static constexpr float kPressedScale = 0.95f;
    static constexpr float kPressedShade = 0.8f;
    /// The part of a button's rectangle its caption is laid out in (fractions of its width and
    /// height), clear of the rim and the ornaments at its ends, and how far above the centre
    /// (a fraction of its height) it sits, on the face above the rim's shadow.
    static constexpr Vec2 kCaptionArea{0.8f, 0.7f};
    static constexpr float kCaptionRaise = 0.04f;
    /// Opacity of a button that cannot be used.
    static constexpr float kDisabledAlpha = 0.5f;

    /// A button that is not interactable is drawn faded and still stops taps, without clicking.
    bool interactable = true;
    /// Whether it is drawn faded while not interactable (off for a button that then only shows
    /// something, at full strength).
    bool fadesWhenDisabled = true;
    /// What a click invokes.
    OperationBinding onClick;

    /// Binds the click to `operation` on `target`.
    void bind(GameObject* target, std::string operation) { onClick = {target, std::move(operation)}; }
    /// The bound target object, or null.
    GameObject* target() const { return onClick.target; }
    /// The bound operation's name.
    const std::string& operation() const { return onClick.operation; }
    /// Invokes the bound operation now; false (and a warning) when it cannot be found.
    bool click() const { return onClick.invoke(gameObject()); }
    /// Whether the button is being held down by the pointer (drawn pressed).
    bool isPressed() const { return pressed_; }
    /// The first Label on the button or below it, or null.
    Label* label() const;

    bool catchesPointer() const override { return true; }
    void describe(nlohmann::json& out) const override;
    void onCopied(const CopyMap& copies) override { onClick.remap(copies); }

private:
    friend class UiSystem;
    bool pressed_ = false;
};

}  // namespace tvm
