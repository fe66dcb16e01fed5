// Taps on buttons: what clicks, what is hit, what the game can read afterwards.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Label.h"

using namespace tvm;

namespace {

class ButtonTap : public UiFixture {};

// Records what the game sees of the pointer in its update, after the interface has run.
class PointerWatcher : public Component {
    TVM_COMPONENT(PointerWatcher)
public:
    explicit PointerWatcher(UiSystem* ui) : ui_(ui) {}
    bool sawPress = false;
    bool sawOverUi = false;
    // Writes only on a frame with a press, so both flags keep their values until the next one.
    // sawPress never goes back to false by itself; sawOverUi is overwritten at each press.
    void update() override {
        if (engine().input().pointerPressed()) {
            sawPress = true;
            sawOverUi = ui_->pointerOverUi();
        }
    }

private:
    // Borrowed, and dereferenced at the first press, so it must be valid by then.
    UiSystem* ui_;
};

TEST_F(ButtonTap, PressAndReleaseOverButtonInvokesItsOperationOnce) {
    auto& store = makeTarget("store", {"buy"});
    GameObject& canvas = makeCanvas();
    Button& buy = makeButton(canvas, "BuyButton", {0, 0}, {200, 80}, &store.gameObject(), "buy");
    const Vec2 at = centerOf(buy.gameObject());

    down(at);
    EXPECT_EQ(store.total(), 0) << "a press alone must not click";
    EXPECT_TRUE(buy.isPressed());
    frame();  // still held
    EXPECT_TRUE(buy.isPressed());
    EXPECT_EQ(store.total(), 0);
    up(at);
    EXPECT_EQ(store.calls["buy"], 1);
    EXPECT_FALSE(buy.isPressed());
    // Two frames without new input show that a finished click is not delivered again.
    frame();
    frame();
    EXPECT_EQ(store.calls["buy"], 1) << "one tap, one click";
}

TEST_F(ButtonTap, PressAndReleaseInTheSameFrameStillClicks) {
    auto& store = makeTarget("store", {"buy"});
    Button& buy = makeButton(makeCanvas(), "BuyButton", {0, 0}, {200, 80}, &store.gameObject(), "buy");
    const Vec2 at = centerOf(buy.gameObject());
    // Both events go into one callback so that they reach the input in the same frame. Code that
    // looked only at whether the pointer is down after the input was fed would miss this tap.
    feed.pending.push_back([at](Input& in) {
        in.pointerDown(at);
        in.pointerUp(at);
    });
    frame();
    EXPECT_EQ(store.calls["buy"], 1);
}

TEST_F(ButtonTap, ReleaseOverAnotherButtonClicksNeither) {
    auto& t = makeTarget("target", {"a", "b"});
    GameObject& canvas = makeCanvas();
    Button& a = makeButton(canvas, "A", {-200, 0}, {150, 80}, &t.gameObject(), "a");
    Button& b = makeButton(canvas, "B", {200, 0}, {150, 80}, &t.gameObject(), "b");

    down(centerOf(a.gameObject()));
    // The pointer stays down while it moves, so the press still belongs to A when the release
    // comes over B. A click needs both on the same button.
    move(centerOf(b.gameObject()));
    EXPECT_FALSE(a.isPressed()) << "a button held elsewhere is not drawn pressed";
    EXPECT_FALSE(b.isPressed());
    up(centerOf(b.gameObject()));
    EXPECT_EQ(t.total(), 0);

    // Sliding off and back onto the pressed button and releasing there is still its tap.
    down(centerOf(a.gameObject()));
    move({10, 10});
    move(centerOf(a.gameObject()));
    EXPECT_TRUE(a.isPressed());
    up(centerOf(a.gameObject()));
    // Exactly 1, because the first gesture, released over B, added nothing to the count.
    EXPECT_EQ(t.calls["a"], 1);
    EXPECT_EQ(t.calls["b"], 0);
}

TEST_F(ButtonTap, PressOffTheInterfaceThenReleaseOnAButtonDoesNotClick) {
    auto& t = makeTarget("target", {"a"});
    Button& a = makeButton(makeCanvas(), "A", {0, 0}, {150, 80}, &t.gameObject(), "a");
    // The press starts on no button, so the later release over A has no pressed button to match,
    // even though the pointer is over A by then.
    down({5, 5});
    move(centerOf(a.gameObject()));
    up(centerOf(a.gameObject()));
    EXPECT_EQ(t.total(), 0);
}

TEST_F(ButtonTap, HiddenButtonsAreNeverHit) {
    auto& t = makeTarget("target", {"open", "inner"});
    GameObject& canvas = makeCanvas();
    Button& below = makeButton(canvas, "Below", {0, 0}, {300, 200}, &t.gameObject(), "open");
    GameObject& panel = makeElement(canvas, "Panel", {0, 0}, {300, 200});
    Button& inner = makeButton(panel, "Inner", {0, 0}, {300, 200}, &t.gameObject(), "inner");
    // Taken while Inner is still shown, since screenCenterOf gives no value once the panel is
    // hidden. Below, Panel and Inner share one centre and size, so this point lies on all three.
    const Vec2 at = centerOf(inner.gameObject());

    panel.setActive(false);
    EXPECT_FALSE(ui.screenCenterOf(inner.gameObject()).has_value());
    EXPECT_EQ(UiSystem::findButton(scene(), "Inner"), nullptr);
    tap(at);
    EXPECT_EQ(t.calls["inner"], 0);
    EXPECT_EQ(t.calls["open"], 1) << "the tap goes to what is shown below the hidden panel";

    // Now Inner is hidden by its own flag and not by its parent's. The shown panel has no button
    // of its own and lets the tap through to Below, which brings "open" to 2.
    panel.setActive(true);
    inner.gameObject().setActive(false);
    tap(at);
    EXPECT_EQ(t.calls["inner"], 0);
    EXPECT_EQ(t.calls["open"], 2);

    // With both buttons hidden only the bare panel is left at this point. It neither takes the tap
    // nor counts as interface for pointerOverUi, and the press clears the selection.
    below.gameObject().setActive(false);
    tap(at);
    EXPECT_EQ(t.total(), 2);
    EXPECT_FALSE(ui.pointerOverUi());
    EXPECT_EQ(ui.currentSelected(), nullptr);

    // A hidden canvas hides every button on it.
    panel.setActive(true);
    // Panel and Inner are switched back on first, so that the hidden canvas is the one thing
    // keeping Inner from being hit.
    inner.gameObject().setActive(true);
    canvas.setActive(false);
    tap(at);
    EXPECT_EQ(t.total(), 2);
}

TEST_F(ButtonTap, ModalPanelStopsTapsToWhatLiesBelow) {
    auto& t = makeTarget("target", {"play", "ok"});
    GameObject& canvas = makeCanvas();
    Button& play = makeButton(canvas, "Play", {0, 0}, {200, 80}, &t.gameObject(), "play");
    GameObject& modal = makeModal(canvas, "Dialog");
    // Placed 150 below Play: at a height of 80 each, the two buttons do not overlap, so each tap
    // below aims at one of them.
    Button& ok = makeButton(modal, "Ok", {0, -150}, {200, 80}, &t.gameObject(), "ok");

    tap(centerOf(play.gameObject()));
    EXPECT_EQ(t.calls["play"], 0);
    // The modal swallows the tap but still counts as interface, so a game asking pointerOverUi
    // does not take the press for one on the world.
    EXPECT_TRUE(ui.pointerOverUi());
    tap(centerOf(ok.gameObject()));
    EXPECT_EQ(t.calls["ok"], 1);

    modal.setActive(false);
    tap(centerOf(play.gameObject()));
    EXPECT_EQ(t.calls["play"], 1);

    // A modal on a canvas of a higher order covers the buttons of every lower canvas.
    GameObject& top = makeCanvas("Top", 5);
    makeModal(top, "Cover");
    tap(centerOf(play.gameObject()));
    EXPECT_EQ(t.calls["play"], 1);
}

TEST_F(ButtonTap, TopmostOfOverlappingButtonsWins) {
    struct Case {
        const char* name;
        int firstCanvasOrder;
        int secondCanvasOrder;
        // When true no second canvas is made and secondCanvasOrder is not read.
        bool sameCanvas;
        // Decides the parent of Second ahead of sameCanvas: when true, Second goes under First and
        // not under a canvas.
        bool secondIsChildOfFirst;
        // Name of the operation that must be called, also used as the key into the counter's
        // calls.
        const char* expected;
    };
    // Canvas order is compared first: 3 against 1 lets First win although its canvas is older, and
    // -1 against 2 lets Second win. At equal order the later canvas is on top, and within one
    // canvas the later sibling or the child.
    const Case cases[] = {
        {"later sibling over earlier", 0, 0, true, false, "second"},
        {"child over parent", 0, 0, true, true, "second"},
        {"equal canvases stack in creation order", 0, 0, false, false, "second"},
        {"higher canvas order over later canvas", 3, 1, false, false, "first"},
        {"higher canvas order wins when created later", -1, 2, false, false, "second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own engine, interface and input, so buttons of an earlier case cannot
        // be hit in a later one.
        Engine localEngine;
        UiSystem localUi(localEngine);
        FeedInput localFeed;
        localEngine.addSystem(&localUi);
        localEngine.setInputSource(&localFeed);
        localEngine.setRendering(false);
        Scene& s = localEngine.scene();

        GameObject& targetObj = s.createObject("target");
        auto& t = targetObj.addComponent<OperationCounter>(std::vector<std::string>{"first", "second"}, &localUi);
        GameObject& c1 = s.createObject("Canvas1");
        c1.addComponent<Canvas>().sortingOrder = c.firstCanvasOrder;
        // Stays on the first canvas unless the case asks for a second.
        GameObject* c2 = &c1;
        if (!c.sameCanvas) {
            c2 = &s.createObject("Canvas2");
            c2->addComponent<Canvas>().sortingOrder = c.secondCanvasOrder;
        }
        GameObject& first = s.createObject("First", &c1);
        first.addComponent<UiRect>(Vec2{300, 200});
        first.addComponent<Button>(&targetObj, "first");
        GameObject& second = s.createObject("Second", c.secondIsChildOfFirst ? &first : c2);
        second.transform().setLocalPosition({20, 10, 0});
        second.addComponent<UiRect>(Vec2{300, 200});
        second.addComponent<Button>(&targetObj, "second");

        // The point is (543.5, 305): (533.5, 300) plus (10, 5), half of Second's (20, 10) offset.
        // It lies on both rectangles, so stacking alone decides. The 2.f keeps the half that
        // integer division would drop.
        const Vec2 at{1067 / 2.f + 10, 300 + 5};
        localFeed.pending.push_back([at](Input& in) { in.pointerDown(at); });
        localEngine.runFrame(kDt);
        localFeed.pending.push_back([at](Input& in) { in.pointerUp(at); });
        localEngine.runFrame(kDt);
        EXPECT_EQ(t.calls[c.expected], 1);
        // The total shows that the covered button was not called as well.
        EXPECT_EQ(t.total(), 1);
    }
}

TEST_F(ButtonTap, CurrentSelectedIsThePressedButton) {
    auto& store = makeTarget("store", {"buy"});
    GameObject& canvas = makeCanvas();
    // Both buttons call the same "buy" on the same target, so the handler can tell them apart only
    // through currentSelected.
    Button& sword = makeButton(canvas, "SwordButton", {-200, 0}, {150, 80}, &store.gameObject(), "buy");
    Button& bow = makeButton(canvas, "BowButton", {200, 0}, {150, 80}, &store.gameObject(), "buy");

    EXPECT_EQ(ui.currentSelected(), nullptr);
    down(centerOf(bow.gameObject()));
    // Selection is set by the press, before any click, which is why the handler can already read
    // it.
    EXPECT_EQ(ui.currentSelected(), &bow);
    up(centerOf(bow.gameObject()));
    tap(centerOf(sword.gameObject()));
    // ASSERT and not EXPECT, because the next lines index the vector and must not run if it is
    // shorter.
    ASSERT_EQ(store.selectedAtCall.size(), 2u);
    EXPECT_EQ(store.selectedAtCall[0], "BowButton") << "the handler reads which of the store buttons was tapped";
    EXPECT_EQ(store.selectedAtCall[1], "SwordButton");
    EXPECT_EQ(ui.currentSelected(), &sword) << "kept after the click";

    tap({5, 5});
    EXPECT_EQ(ui.currentSelected(), nullptr) << "a press on nothing clears it";

    // A removed button is forgotten rather than left dangling.
    tap(centerOf(bow.gameObject()));
    // The check follows one more frame, so it does not cover what currentSelected returns between
    // destroy and that frame.
    scene().destroy(bow.gameObject());
    frame();
    EXPECT_EQ(ui.currentSelected(), nullptr);
}

TEST_F(ButtonTap, BrokenBindingsLogAndDoNotCrash) {
    auto& t = makeTarget("store", {"buy"});
    GameObject& canvas = makeCanvas();
    Button& missing = makeButton(canvas, "Missing", {-300, 0}, {150, 80}, &t.gameObject(), "sellEverything");
    Button& untargeted = makeButton(canvas, "NoTarget", {0, 0}, {150, 80}, nullptr, "buy");
    GameObject& doomed = scene().createObject("doomed");
    doomed.addComponent<OperationCounter>(std::vector<std::string>{"buy"}, &ui);
    // Bound while its target still exists; the destroy and the frame after it leave the button
    // with a target that has gone.
    Button& gone = makeButton(canvas, "Gone", {300, 0}, {150, 80}, &doomed, "buy");
    scene().destroy(doomed);
    frame();

    // Starts after the target was removed, so the messages found come from the taps.
    LogCapture log;
    tap(centerOf(missing.gameObject()));
    EXPECT_TRUE(log.contains("\"store\" has no operation \"sellEverything\"")) << "names the target and the operation";
    tap(centerOf(untargeted.gameObject()));
    EXPECT_TRUE(log.contains("has no target"));
    tap(centerOf(gone.gameObject()));
    EXPECT_TRUE(log.contains("no longer in the scene"));
    EXPECT_EQ(t.total(), 0);
    // A click that fails at its target still leaves its button selected, as a working one does.
    EXPECT_EQ(ui.currentSelected(), &gone);
}

TEST_F(ButtonTap, NonInteractableButtonStopsTheTapWithoutClicking) {
    auto& t = makeTarget("t", {"below", "locked"});
    GameObject& canvas = makeCanvas();
    makeButton(canvas, "Below", {0, 0}, {300, 200}, &t.gameObject(), "below");
    // Lies on top of Below and inside its area, so a tap that fell through would show up as a call
    // of "below".
    Button& locked = makeButton(canvas, "Locked", {0, 0}, {200, 100}, &t.gameObject(), "locked");
    locked.interactable = false;
    tap(centerOf(locked.gameObject()));
    EXPECT_EQ(t.total(), 0);
    EXPECT_FALSE(locked.isPressed());
    EXPECT_EQ(ui.currentSelected(), nullptr);

    // The same tap now clicks, which shows that the flag alone held it back.
    locked.interactable = true;
    tap(centerOf(locked.gameObject()));
    EXPECT_EQ(t.calls["locked"], 1);
}

TEST_F(ButtonTap, ThePointerStaysVisibleToTheGame) {
    auto& t = makeTarget("t", {"go"});
    Button& go = makeButton(makeCanvas(), "Go", {0, 0}, {200, 80}, &t.gameObject(), "go");
    auto& watcher = scene().createObject("watcher").addComponent<PointerWatcher>(&ui);

    down(centerOf(go.gameObject()));
    EXPECT_TRUE(watcher.sawPress) << "the interface does not consume the press";
    EXPECT_TRUE(watcher.sawOverUi);
    up(centerOf(go.gameObject()));

    // Only sawPress is reset. sawOverUi is still true from the first press, so finding it false
    // below proves the second press rewrote it.
    watcher.sawPress = false;
    down({5, 5});
    EXPECT_TRUE(watcher.sawPress);
    EXPECT_FALSE(watcher.sawOverUi);
    up({5, 5});
}

TEST_F(ButtonTap, ScriptedRunsFindShownButtonsByNameAndOperation) {
    auto& t = makeTarget("menu", {"quitButton", "playButton"});
    GameObject& canvas = makeCanvas();
    GameObject& page = makeElement(canvas, "Page", {0, 0}, {600, 400});
    // Made before the shown Quit with the same name and operation, so a search that ignored
    // visibility could return this one.
    Button& hiddenQuit = makeButton(canvas, "Quit", {0, 200}, {100, 50}, &t.gameObject(), "quitButton");
    hiddenQuit.gameObject().setActive(false);
    Button& quit = makeButton(page, "Quit", {0, -100}, {100, 50}, &t.gameObject(), "quitButton");
    Button& play = makeButton(page, "Play", {0, 100}, {100, 50}, &t.gameObject(), "playButton");
    // The label sits on the button's own object, and label() is expected to find it there.
    play.gameObject().addComponent<Label>("Play");

    EXPECT_EQ(UiSystem::findButton(scene(), "Quit"), &quit) << "the hidden one of the same name is skipped";
    EXPECT_EQ(UiSystem::findButton(scene(), "Canvas/Page/Play"), &play);
    EXPECT_EQ(UiSystem::findButtonByOperation(scene(), "quitButton"), &quit);
    EXPECT_EQ(UiSystem::findButtonByOperation(scene(), "noSuchThing"), nullptr);

    tap(centerOf(UiSystem::findButtonByOperation(scene(), "playButton")->gameObject()));
    EXPECT_EQ(t.calls["playButton"], 1);
    EXPECT_EQ(play.label()->text(), "Play");
}

TEST_F(ButtonTap, ButtonRemovedWhileHeldIsForgotten) {
    auto& t = makeTarget("t", {"go"});
    Button& go = makeButton(makeCanvas(), "Go", {0, 0}, {200, 80}, &t.gameObject(), "go");
    // Kept as a point because go must not be used once its object is destroyed; the release below
    // lands where the button was.
    const Vec2 at = centerOf(go.gameObject());
    down(at);
    scene().destroy(go.gameObject());
    frame();
    up(at);
    EXPECT_EQ(t.total(), 0);
    EXPECT_EQ(ui.currentSelected(), nullptr);
}

}  // namespace
