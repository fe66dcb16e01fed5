#pragma once
// The interface: takes the pointer's taps in frame step 1 (before any update), and draws every
// shown canvas as a render layer over the world, with the notices on top.
//
// Taps go to the topmost shown element that catches the pointer there: later siblings lie above
// earlier ones and a canvas with a higher sorting order above a lower one. A button clicks when
// the pointer is released over the button it went down on. The input itself is left as it was:
// the game still sees the pointer, and asks pointerOverUi() when it must ignore it.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/input/TextEvent.h"
#include "platform/render/RenderLayer.h"
#include "platform/ui/NoticeBoard.h"
#include "platform/ui/UiLayout.h"

namespace tvm {

class Button;
class Component;
class InputField;
class ScrollList;

class UiSystem : public EngineSystem, public RenderLayer {
public:
    /// An interface for the engine; provides its notice board to the engine as a service.
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void afterInput(Engine& engine) override;
    void sceneLoaded(Engine& engine, Scene& scene) override;
    /// Canvases with a negative sorting order lie behind the world's sprites (backdrops).
    void drawUnderWorld(Engine& engine, RenderBackend& backend) override;
    void drawLayer(Engine& engine, RenderBackend& backend) override;

    /// The button last pressed (held now or clicked), or null; a press elsewhere clears it.
    Button* currentSelected() const;
    /// The button of the latest click, for telling which button a tap reached; an identity only,
    /// never to be dereferenced (its handler may have removed it).
    const void* lastClicked() const { return lastClicked_; }
    /// How many clicks there have been.
    long clickCount() const { return clickCount_; }
    /// Whether the pointer is over an element that catches it, or a press that began on the
    /// interface is still under way, in this frame.
    bool pointerOverUi() const { return overUi_; }

    /// Feeds keyboard input to the focused field; enter ends its edit. Ignored with no focus.
    void onTextEvent(const TextEvent& event);
    /// Whether a text field has the keyboard: the app starts the platform's text input (and the
    /// on-screen keyboard) while this is true and stops it when it turns false.
    bool wantsTextInput() const { return focusedField() != nullptr; }
    /// The field that has the keyboard, or null.
    InputField* focusedField() const;
    /// The input field of the first object active in the hierarchy named name, or null.
    static InputField* findField(Scene& scene, std::string_view name);
    /// Gives a shown, interactable field the keyboard (null: ends the current edit).
    void focus(InputField* field);

    /// Where the notices showing are drawn, newest first, in screen pixels: at the bottom centre,
    /// or the top, or the lowest place between, wherever they cover no shown button.
    std::vector<PixelRect> noticePlacement(RenderBackend& measuring) const;
    /// The notices shown over the interface.
    NoticeBoard& notices() { return notices_; }

    /// The first shown button whose object has this name (or path), or null.
    static Button* findButton(Scene& scene, std::string_view nameOrPath);
    /// The first shown button bound to the operation, or null.
    static Button* findButtonByOperation(Scene& scene, std::string_view operation);
    /// The centre of a shown element in screen pixels (origin bottom-left), or nothing.
    std::optional<Vec2> screenCenterOf(const GameObject& element) const;
    /// The rectangle of a shown element in screen pixels, or nothing.
    std::optional<PixelRect> screenRectOf(const GameObject& element) const;
    /// The current scene laid out for the engine's window; laid out again only when something it
    /// depends on changed. The reference holds until the next call.
    const UiLayout& layout() const;

private:
    struct Hit {
        int node = -1;
        Button* button = nullptr;
        InputField* field = nullptr;
        ScrollList* list = nullptr;  // the innermost list at or above the hit
    };
    Hit hitTest(const UiLayout& layout, Vec2 pixels) const;
    void beginPress(const UiLayout& layout, Vec2 pixels);
    void forgetRemoved();
    bool alive(const Component* c) const;
    void endEdit(bool invoke);
    const UiLayout& drawCanvases(Engine& engine, RenderBackend& backend, bool underWorld);
    void drawNotices(const CanvasLayout& canvas, RenderBackend& backend) const;
    void reset();

    Engine& engine_;
    NoticeBoard notices_;
    const void* lastClicked_ = nullptr;
    long clickCount_ = 0;
    Button* selected_ = nullptr;
    Button* pressed_ = nullptr;
    InputField* pressedField_ = nullptr;
    ScrollList* dragList_ = nullptr;
    InputField* focused_ = nullptr;
    float dragStartScroll_ = 0;
    bool pressActive_ = false;
    bool dragging_ = false;
    bool overUi_ = false;
    mutable UiLayout layout_;
    long checkedScene_ = 0;  // the scene (serial) and components version forgetRemoved() last saw
    long checkedVersion_ = -1;
};

}  // namespace tvm
