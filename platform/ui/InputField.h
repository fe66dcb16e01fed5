#pragma once
// A one-line text field. A tap focuses it; while focused it takes typed text, backspace and enter
// from the interface system (UiSystem::onTextEvent) and draws a blinking caret. The edit ends on
// enter or a tap elsewhere, which invokes the onEndEdit operation. Its background comes from a
// Panel on the same object.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/ui/OperationBinding.h"
#include "platform/input/TextEvent.h"
#include "platform/ui/UiElement.h"

namespace tvm {

class InputField : public UiElement {
    TVM_COMPONENT(InputField)
public:
    InputField() = default;
    InputField(const InputField& other)
        : UiElement(other), placeholder(other.placeholder), characterLimit(other.characterLimit),
          fontSize(other.fontSize), textColor(other.textColor), placeholderColor(other.placeholderColor),
          alignment(other.alignment), interactable(other.interactable), onEndEdit(other.onEndEdit),
          text_(other.text_) {}

    /// Room left and right of the text, canvas pixels.
    static constexpr float kPaddingPx = 10.f;

    /// The text (UTF-8).
    const std::string& text() const { return text_; }
    /// Replaces the text, cut to the character limit (scripts and restored values).
    void setText(std::string_view utf8);

    /// Shown, greyed, while the text is empty.
    std::string placeholder;
    /// Most characters (code points) the text may hold; 0: no limit.
    int characterLimit = 0;
    /// Line height in canvas pixels.
    float fontSize = 28;
    /// Colour of the text and the caret.
    Color textColor{0.1f, 0.1f, 0.1f, 1};
    /// Colour of the placeholder.
    Color placeholderColor{0.45f, 0.45f, 0.45f, 1};
    /// Horizontal alignment of the text.
    TextAlign alignment = TextAlign::Left;
    /// A field that is not interactable cannot be focused or typed into.
    bool interactable = true;
    /// Invoked when an edit ends.
    OperationBinding onEndEdit;

    /// Binds the end of an edit to `operation` on `target`.
    void bindEndEdit(GameObject* target, std::string operation) { onEndEdit = {target, std::move(operation)}; }
    /// Applies typed text or a backspace (enter is the interface system's: it ends the edit).
    void onTextEvent(const TextEvent& event);
    /// Whether the field has the keyboard.
    bool isFocused() const { return focused_; }
    /// Invokes the onEndEdit operation, if one is bound.
    void endEdit() const;

    /// The end of the text that fits widthPx pixels at linePx, whole code points: what a one-line
    /// field shows of a text wider than itself.
    static std::string_view visibleTail(RenderBackend& backend, std::string_view text, float widthPx, float linePx);
    void draw(const UiDrawContext& ctx, RenderBackend& backend) const override;
    bool catchesPointer() const override { return true; }
    void describe(nlohmann::json& out) const override;
    void onCopied(const CopyMap& copies) override { onEndEdit.remap(copies); }

private:
    friend class UiSystem;
    std::string text_;
    bool focused_ = false;
};

}  // namespace tvm
