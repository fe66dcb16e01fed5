/*
 * Turns the frame's pointer and text input into button clicks, list scrolling and field edits, and
 * draws the laid-out canvases with the notices above them. Both halves work from one cached
 * layout: afterInput() hit-tests it to start, follow and finish a press, and drawCanvases() walks
 * the same nodes in order. The button, field and list pointers of a press live on between frames
 * without owning anything, so forgetRemoved() has to run before they are used in a new frame.
 * Click handlers run at the very end of input handling, because they may change the scene that the
 * layout describes.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollList.h"

namespace tvm {
namespace {

// Edges count as inside, so a rectangle of zero size would still contain its own centre; hitTest()
// rules such nodes out first.
bool contains(const PixelRect& r, Vec2 p) {
    return std::abs(p.x - r.center.x) <= r.size.x / 2 && std::abs(p.y - r.center.y) <= r.size.y / 2;
}

// Whether a button is on screen: shown, enabled, and under a shown, enabled canvas.
bool shownOnCanvas(const Button& b) {
    const GameObject& o = b.gameObject();
    if (!b.enabled() || o.removalPending() || !o.activeInHierarchy()) return false;
    // The search starts at the parent and stops at the nearest canvas, whose enabled state alone
    // decides; canvases further up are not asked.
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().getComponent<Canvas>()) return c->enabled();
    return false;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) { engine_.provide<NoticeBoard>(&notices_); }

UiSystem::~UiSystem() {
    // The service is withdrawn only if it is still this board, so a board provided by someone else
    // in the meantime stays in place.
    if (engine_.service<NoticeBoard>() == &notices_) engine_.provide<NoticeBoard>(nullptr);
}

// Rebuilding assigns into the same layout_ object, so a reference to the layout itself sees the
// new contents, but references to its nodes do not survive a rebuild.
const UiLayout& UiSystem::layout() const {
    const CanvasLayout canvas = CanvasLayout::forWindow(engine_.screenWidth(), engine_.screenHeight());
    Scene& scene = engine_.scene();
    if (!layout_.current(scene, canvas)) layout_ = UiLayout::build(scene, canvas);
    return layout_;
}

// Tells whether a held component still exists by comparing addresses only; c may dangle, so it
// must not be dereferenced here.
bool UiSystem::alive(const Component* c) const {
    if (!c) return false;
    const Scene& scene = engine_.scene();
    // Every pointer held was checked at the last look, or taken from a layout since: while no
    // component has gone, they all still stand.
    if (scene.serial() == checkedScene_ && scene.componentsVersion() == checkedVersion_) return true;
    const auto& all = scene.components();
    return std::find(all.begin(), all.end(), c) != all.end();
}

// The serial and version are stored after the five checks. Stored before them, they would make
// alive() take its shortcut and accept pointers to removed components.
void UiSystem::forgetRemoved() {
    if (!alive(selected_)) selected_ = nullptr;
    if (!alive(pressed_)) pressed_ = nullptr;
    if (!alive(pressedField_)) pressedField_ = nullptr;
    if (!alive(dragList_)) dragList_ = nullptr;
    if (!alive(focused_)) focused_ = nullptr;
    checkedScene_ = engine_.scene().serial();
    checkedVersion_ = engine_.scene().componentsVersion();
}

// Drops the pointers without touching what they point to, so an edit under way ends without its
// handler. The click count and last click identity are kept.
void UiSystem::reset() {
    checkedScene_ = 0;
    selected_ = pressed_ = nullptr;
    pressedField_ = focused_ = nullptr;
    dragList_ = nullptr;
    pressActive_ = dragging_ = overUi_ = false;
}

void UiSystem::sceneLoaded(Engine&, Scene&) { reset(); }

Button* UiSystem::currentSelected() const { return alive(selected_) ? selected_ : nullptr; }

InputField* UiSystem::focusedField() const { return alive(focused_) ? focused_ : nullptr; }

// Walks the nodes from last drawn to first, so the first one that catches the pointer is the
// topmost. A node that catches with a disabled button still gives a hit, only without a button,
// and blocks what lies below.
UiSystem::Hit UiSystem::hitTest(const UiLayout& layout, Vec2 pixels) const {
    const auto& nodes = layout.nodes();
    for (int i = int(nodes.size()) - 1; i >= 0; --i) {
        const UiNode& n = nodes[std::size_t(i)];
        if (n.rect.size.x <= 0 || n.rect.size.y <= 0) continue;
        if (n.clip && !contains(*n.clip, pixels)) continue;
        if (!contains(n.rect, pixels)) continue;
        bool catches = false;
        for (int k = n.elementsBegin; k < n.elementsEnd && !catches; ++k) {
            const UiElement* e = layout.elements()[std::size_t(k)];
            catches = e->enabled() && e->catchesPointer();
        }
        if (!catches) continue;

        Hit hit;
        hit.node = i;
        if (n.button && n.button->enabled()) hit.button = n.button;
        if (n.field && n.field->enabled()) hit.field = n.field;
        // Climbs from the hit node through its parents, so that a drag beginning on a button
        // inside a list can scroll that list. Disabled lists are passed over.
        for (int j = i; j >= 0 && !hit.list; j = nodes[std::size_t(j)].parent)
            if (ScrollList* l = nodes[std::size_t(j)].list; l && l->enabled()) hit.list = l;
        return hit;
    }
    return {};
}

void UiSystem::beginPress(const UiLayout& layout, Vec2 pixels) {
    const Hit hit = hitTest(layout, pixels);
    // Any catching element makes the press active, even a plain one or an unusable button, so
    // pointerOverUi() stays true until the release.
    pressActive_ = hit.node >= 0;
    dragging_ = false;
    Button* usable = hit.button && hit.button->interactable ? hit.button : nullptr;
    selected_ = usable;
    pressed_ = usable;
    if (pressed_) pressed_->pressed_ = true;
    pressedField_ = hit.field && hit.field->interactable ? hit.field : nullptr;
    // A press anywhere but the field being edited ends its edit.
    if (focused_ && hit.field != focused_) endEdit(true);
    dragList_ = hit.list;
    // Remembered so that scrolling during the drag is measured from where the list stood at the
    // press.
    dragStartScroll_ = dragList_ ? dragList_->scroll() : 0.f;
}

// The order matters: removed components are forgotten first, a new press is begun next, then
// dragging may move the layout, and only then is the release judged. A press and release arriving
// in one frame therefore still make a click.
void UiSystem::afterInput(Engine& engine) {
    notices_.advance(engine.deltaTime());
    forgetRemoved();
    const UiLayout* lay = &layout();
    // A field hidden or disabled under the player's fingers loses the keyboard; that is not
    // the player finishing an edit, so its handler is not invoked.
    if (focused_ && (lay->indexOf(&focused_->gameObject()) < 0 || !focused_->interactable || !focused_->enabled()))
        endEdit(false);

    Input& in = engine.input();
    if (in.pointerPressed()) beginPress(*lay, in.pressPosition());
    const Vec2 p = in.position();

    // The release frame is included so that a last movement past the threshold still counts as a
    // drag and not as a click.
    if (pressActive_ && dragList_ && (in.pointerHeld() || in.pointerReleased())) {
        if (lay->indexOf(&dragList_->gameObject()) < 0) {
            dragList_ = nullptr;
        } else {
            // Movement is converted to canvas pixels, so the threshold feels alike at each window
            // size: at scale 2, 30 screen pixels count as 15. Movement in any direction can start
            // a drag, but only the vertical part scrolls.
            const Vec2 moved = (p - in.pressPosition()) * (1.f / lay->canvas().scale);
            if (!dragging_ && moved.length() > ScrollList::kDragThresholdPx) dragging_ = true;
            if (dragging_) {
                const float before = dragList_->scroll();
                // Set from the starting scroll plus the whole movement, not added frame by frame:
                // a start of 40 and a movement of 25 give 65 however many frames it took.
                dragList_->setScroll(dragStartScroll_ + moved.y);
                if (dragList_->scroll() != before) lay = &layout();
            }
        }
    }

    // Tested after any scrolling, against the layout as it now stands.
    const Hit now = hitTest(*lay, p);
    // Sliding off the button lifts it and sliding back presses it again, but once a drag has begun
    // it stays lifted until the release.
    if (pressed_) pressed_->pressed_ = in.pointerHeld() && !dragging_ && now.button == pressed_;

    Button* clicked = nullptr;
    if (in.pointerReleased() && pressActive_) {
        if (!dragging_) {
            // Interactable is asked again because it may have changed since the press began.
            if (pressed_ && now.button == pressed_ && pressed_->interactable) clicked = pressed_;
            if (pressedField_ && now.field == pressedField_) focus(pressedField_);
        }
        if (pressed_) pressed_->pressed_ = false;
        pressed_ = nullptr;
        pressedField_ = nullptr;
        dragList_ = nullptr;
        dragging_ = false;
        pressActive_ = false;
        // The releasing frame still belongs to the interface, even if the pointer has left it, so
        // the game can ignore that release too.
        overUi_ = true;
    } else {
        overUi_ = now.node >= 0 || pressActive_;
    }
    // Last, so that whatever the operation changes (panels shown, objects removed) cannot
    // disturb the hit test above.
    if (clicked) {
        // Recorded before the handler runs, since the handler may remove the button.
        lastClicked_ = clicked;
        ++clickCount_;
        clicked->click();
    }
}

// Focusing the field already being edited leaves its edit alone. Any other call ends the current
// edit, even when the new field then turns out to be unusable and nothing gets the focus.
void UiSystem::focus(InputField* field) {
    if (field == focused_) return;
    endEdit(true);
    // Checked only after the old field's handler has run, as that handler may have removed or
    // disabled this field.
    if (!field || !alive(field) || !field->interactable || !field->enabled()) return;
    if (layout().indexOf(&field->gameObject()) < 0) return;
    focused_ = field;
    field->focused_ = true;
}

void UiSystem::endEdit(bool invoke) {
    InputField* f = focused_;
    if (!f) return;
    // Focus is cleared before the handler is invoked, so a handler that ends the edit or moves the
    // focus does not end this edit twice.
    focused_ = nullptr;
    f->focused_ = false;
    if (invoke) f->endEdit();
}

void UiSystem::onTextEvent(const TextEvent& event) {
    InputField* f = focusedField();
    if (!f) return;
    if (event.kind == TextEvent::Kind::Enter)
        endEdit(true);
    else
        f->onTextEvent(event);
}

// An object of the right name without an input field is passed over and the search goes on.
// Neither the field's enabled state nor its canvas is looked at.
InputField* UiSystem::findField(Scene& scene, std::string_view name) {
    for (auto& o : scene.objects())
        if (o->name() == name && o->activeInHierarchy())
            if (auto* f = o->getComponent<InputField>()) return f;
    return nullptr;
}

Button* UiSystem::findButton(Scene& scene, std::string_view nameOrPath) {
    for (Button* b : scene.componentsOf<Button>())
        if (shownOnCanvas(*b) && (b->gameObject().name() == nameOrPath || b->gameObject().path() == nameOrPath))
            return b;
    return nullptr;
}

Button* UiSystem::findButtonByOperation(Scene& scene, std::string_view operation) {
    for (Button* b : scene.componentsOf<Button>())
        if (shownOnCanvas(*b) && b->operation() == operation) return b;
    return nullptr;
}

std::optional<PixelRect> UiSystem::screenRectOf(const GameObject& element) const {
    const UiLayout& lay = layout();
    const int i = lay.indexOf(&element);
    if (i < 0) return std::nullopt;
    return lay.nodes()[std::size_t(i)].rect;
}

std::optional<Vec2> UiSystem::screenCenterOf(const GameObject& element) const {
    if (auto r = screenRectOf(element)) return r->center;
    return std::nullopt;
}

void UiSystem::drawUnderWorld(Engine& engine, RenderBackend& backend) { drawCanvases(engine, backend, true); }

void UiSystem::drawLayer(Engine& engine, RenderBackend& backend) {
    const UiLayout& lay = drawCanvases(engine, backend, false);
    drawNotices(lay.canvas(), backend);
}

// Draws one of the two passes: canvases with a negative sorting order under the world, the others
// over it. Modal panels are collected across both passes, so a panel in one can hide a panel in
// the other.
const UiLayout& UiSystem::drawCanvases(Engine& engine, RenderBackend& backend, bool underWorld) {
    forgetRemoved();
    const UiLayout& lay = layout();
    const auto& nodes = lay.nodes();
    // One modal layer at a time: a shown modal panel drawn before the last one is left out, with
    // what it holds.
    std::vector<std::pair<int, int>> hidden;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (int k = nodes[i].elementsBegin; k < nodes[i].elementsEnd; ++k)
            if (const auto* p = dynamic_cast<const Panel*>(lay.elements()[std::size_t(k)]);
                p && p->modal && p->enabled()) {
                hidden.emplace_back(int(i), nodes[i].end);
                break;
            }
    // The last modal panel in drawing order stays visible. With panels spanning nodes 3 to 7 and
    // 12 to 19, the list holds (3, 8) and (12, 20), and only the first remains to be skipped.
    if (!hidden.empty()) hidden.pop_back();
    std::size_t nextHidden = 0;
    std::optional<PixelRect> clip;
    bool clipSet = false;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const UiNode& n = nodes[i];
        while (nextHidden < hidden.size() && hidden[nextHidden].second <= int(i)) ++nextHidden;
        if (nextHidden < hidden.size() && int(i) >= hidden[nextHidden].first) {
            // Set to one before the end of the span, because the loop's own increment follows: for
            // (3, 8) it becomes 7 and drawing resumes at 8.
            i = std::size_t(hidden[nextHidden].second) - 1;
            continue;
        }
        if ((n.canvas->sortingOrder < 0) != underWorld) continue;
        const bool sameClip = clip.has_value() == n.clip.has_value() &&
                              (!clip || (clip->center == n.clip->center && clip->size == n.clip->size));
        // The clip is sent only when it changes, but always for the first node drawn, whatever
        // clip the backend held before.
        if (!clipSet || !sameClip) {
            backend.setClip(n.clip);
            clip = n.clip;
            clipSet = true;
        }

        UiDrawContext ctx;
        ctx.rect = n.rect;
        ctx.pixelsPerUnit = n.pixelsPerUnit;
        ctx.timeSec = engine.time();
        ctx.windowPx = lay.canvas().window;
        // Buttons tint and shrink what they hold: pressed ones darker and smaller, unusable ones faded.
        for (int j = int(i); j >= 0; j = nodes[std::size_t(j)].parent) {
            const Button* b = nodes[std::size_t(j)].button;
            if (!b || !b->enabled()) continue;
            if (!b->interactable && b->fadesWhenDisabled) ctx.tint.a *= Button::kDisabledAlpha;
            if (b->isPressed()) {
                // Everything inside shrinks about the pressed button's centre, which keeps the
                // content in proportion. Only the drawing context changes; hitTest() uses the full
                // rectangle, so the tappable area does not shrink.
                const Vec2 pivot = nodes[std::size_t(j)].rect.center;
                ctx.rect.center = pivot + (ctx.rect.center - pivot) * Button::kPressedScale;
                ctx.rect.size = ctx.rect.size * Button::kPressedScale;
                ctx.pixelsPerUnit *= Button::kPressedScale;
                ctx.tint.r *= Button::kPressedShade;
                ctx.tint.g *= Button::kPressedShade;
                ctx.tint.b *= Button::kPressedShade;
            }
        }
        for (int k = n.elementsBegin; k < n.elementsEnd; ++k)
            if (const UiElement* e = lay.elements()[std::size_t(k)]; e->enabled()) e->draw(ctx, backend);
    }
    // Keeps a scroll list's clip from cutting off what is drawn next, such as the notices.
    if (clip) backend.setClip(std::nullopt);
    return lay;
}

namespace {

// These sizes are in canvas pixels and are multiplied by the canvas scale when drawn.
constexpr float kNoticeTextPx = 22, kNoticeDetailPx = 14, kNoticeLinePx = 44, kNoticeDetailLinePx = 20;
constexpr float kNoticeGapPx = 8, kNoticeMarginPx = 24, kNoticeMaxWidthPx = 1000, kNoticeBorderPx = 2;
constexpr float kNoticeStepPx = 12;

// Rectangles that only touch do not overlap: widths 60 and 40 with centres 50 apart compare 100 <
// 100.
bool overlaps(const PixelRect& a, const PixelRect& b) {
    return std::abs(a.center.x - b.center.x) * 2 < a.size.x + b.size.x &&
           std::abs(a.center.y - b.center.y) * 2 < a.size.y + b.size.y;
}

}  // namespace

std::vector<PixelRect> UiSystem::noticePlacement(RenderBackend& backend) const {
    const UiLayout& lay = layout();
    const CanvasLayout& canvas = lay.canvas();
    const auto& list = notices_.current();
    const float s = canvas.scale;
    // Sizes in canvas pixels, newest first: the newest lies nearest the edge it is placed at.
    std::vector<Vec2> sizes;
    float stack = 0;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const NoticeBoard::Notice& n = list[list.size() - 1 - k];
        // Measured at the size it will have on screen, then divided back into canvas pixels.
        float w = backend.measureText(n.text, kNoticeTextPx * s, false).x / s;
        if (!n.detail.empty()) w = std::max(w, backend.measureText(n.detail, kNoticeDetailPx * s, false).x / s);
        // A text 300 wide gets a box of 340, and one 980 wide is capped at 1000. The box is 44
        // high, or 64 with a detail line.
        sizes.push_back(
            {std::min(w + 40, kNoticeMaxWidthPx), kNoticeLinePx + (n.detail.empty() ? 0 : kNoticeDetailLinePx)});
        stack += sizes.back().y + (k ? kNoticeGapPx : 0);
    }
    // Taken from the window's corners, so the notices keep to the window's edges and not to those
    // of the designed canvas.
    const float bottom = canvas.toCanvas({0, 0}).y + kNoticeMarginPx;
    const float top = canvas.toCanvas({0, canvas.window.y}).y - kNoticeMarginPx;
    // Stacks the boxes upwards from y, the lower edge of the first, and returns them in screen
    // pixels.
    auto placeFrom = [&](float y) {
        std::vector<PixelRect> boxes;
        for (const Vec2& size : sizes) {
            boxes.push_back({canvas.toScreen({CanvasLayout::center().x, y + size.y / 2}), size * s});
            y += size.y + kNoticeGapPx;
        }
        return boxes;
    };
    auto coversAButton = [&](const std::vector<PixelRect>& boxes) {
        for (const UiNode& n : lay.nodes())
            if (n.button && n.button->enabled())
                for (const PixelRect& b : boxes)
                    if (overlaps(b, n.rect)) return true;
        return false;
    };
    // At the bottom, else at the top, else the lowest place between where no button is covered.
    std::vector<float> starts{bottom, top - stack};
    // With bottom 24, top 576 and a stack of 44, the tries are 24, 532, then 36, 48 and so on up
    // to 528. A stack too tall for the room adds no places between.
    for (float y = bottom + kNoticeStepPx; y < top - stack; y += kNoticeStepPx) starts.push_back(y);
    for (float y : starts)
        if (auto boxes = placeFrom(y); !coversAButton(boxes)) return boxes;
    // Every place covers a button, so the bottom is used all the same.
    return placeFrom(bottom);
}

void UiSystem::drawNotices(const CanvasLayout& canvas, RenderBackend& backend) const {
    constexpr double kFadeSec = 0.3;
    const auto& list = notices_.current();
    if (list.empty()) return;
    const NoticeBoard::Style& style = notices_.style();
    const float s = canvas.scale;
    const std::vector<PixelRect> boxes = noticePlacement(backend);
    auto faded = [](Color c, float f) { return Color{c.r, c.g, c.b, c.a * f}; };
    for (std::size_t k = 0; k < list.size() && k < boxes.size(); ++k) {
        const NoticeBoard::Notice& n = list[list.size() - 1 - k];
        // Full strength until the last 0.3 seconds, then fading evenly: 0.15 seconds left gives
        // half the alpha.
        const float fade = float(std::min(1.0, n.secondsLeft / kFadeSec));
        const PixelRect& box = boxes[k];
        // The border is a larger rectangle beneath the panel, showing 2 canvas pixels on each
        // side.
        backend.drawRect({box.center, box.size + Vec2{2, 2} * (kNoticeBorderPx * s)}, 0, faded(style.border, fade));
        backend.drawRect(box, 0, faded(style.panel, fade));
        if (n.detail.empty()) {
            backend.drawText(n.text, box, kNoticeTextPx * s, faded(style.text, fade), TextAlign::Center, false);
            continue;
        }
        const float detailH = kNoticeDetailLinePx * s;
        // The box is split, with the text above and the detail line below. At scale 1 a 64 high
        // box centred at y 56 puts the text's centre at 66 and the detail's at 38, the latter
        // raised by 4 from the lower edge.
        const PixelRect main{{box.center.x, box.center.y + detailH / 2}, {box.size.x, box.size.y - detailH}};
        const PixelRect small{{box.center.x, box.center.y - box.size.y / 2 + detailH / 2 + 4 * s},
                              {box.size.x, detailH}};
        backend.drawText(n.text, main, kNoticeTextPx * s, faded(style.text, fade), TextAlign::Center, false);
        backend.drawText(n.detail, small, kNoticeDetailPx * s, faded(style.detail, fade), TextAlign::Center, false);
    }
}

}  // namespace tvm
