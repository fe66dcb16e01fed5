// What the interface draws, in which order and how, and what snapshots see of it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RecordingBackend.h"
#include "UiFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

using namespace tvm;

namespace {

// Draws small interfaces into a RecordingBackend, which keeps what was drawn as a list of calls,
// and checks the order, size and colour of those calls. A test builds its elements with the
// fixture, calls draw(), then looks calls up by name: the image or the text drawn. draw() empties
// the list first, so a lookup speaks of the latest drawing only, and a changed element needs
// another draw() before it is checked. The last test draws nothing: it reads the JSON that
// elements write about themselves and the bindings of a copied template.
class DrawTest : public UiFixture {
protected:
    RecordingBackend backend;
    void draw() {
        backend.calls.clear();
        ui.drawLayer(engine, backend);
    }
    // The reference points into backend.calls, so the next draw() invalidates it: copy any value
    // that must outlive it. A missing name fails the test without stopping it, and the empty
    // static call keeps the caller's field reads valid.
    const RecordingBackend::Call& call(const std::string& name) {
        const int i = backend.indexOf(name);
        EXPECT_GE(i, 0) << name << " was not drawn";
        static const RecordingBackend::Call none{};
        return i < 0 ? none : backend.calls[std::size_t(i)];
    }
};

TEST_F(DrawTest, ShownElementsAreDrawnParentsFirstCanvasesBySortingOrder) {
    // Upper is made before Lower, so order of creation alone would draw the badge first; only the
    // sorting orders 2 and 0 put it last.
    GameObject& upper = makeCanvas("Upper", 2);
    GameObject& lower = makeCanvas("Lower", 0);
    GameObject& panel = makeElement(lower, "Panel", {0, 0}, {500, 300});
    panel.addComponent<Panel>().image = "panelBg";
    GameObject& title = makeElement(panel, "Title", {0, 100}, {400, 50});
    title.addComponent<Label>("Title");
    GameObject& hidden = makeElement(panel, "Hidden", {0, 0}, {100, 50});
    hidden.addComponent<Label>("Hidden");
    // Hidden stands between Title and After, so skipping it must not disturb the order of its
    // siblings.
    hidden.setActive(false);
    makeElement(upper, "Badge", {0, 0}, {50, 50}).addComponent<Image>("badge");
    GameObject& after = makeElement(panel, "After", {0, -100}, {400, 50});
    after.addComponent<Label>("After");

    draw();
    const int bg = backend.indexOf("panelBg"), t = backend.indexOf("Title"), a = backend.indexOf("After"),
              badge = backend.indexOf("badge");
    // A name that was not drawn has index -1, which would pass as "before" everything. Once bg is
    // known to be 0 or more, the chain bg < t < a < badge proves the other three were drawn too.
    ASSERT_GE(bg, 0);
    EXPECT_LT(bg, t);
    EXPECT_LT(t, a) << "siblings in order";
    EXPECT_LT(a, badge) << "the canvas of the higher order is drawn last, on top";
    EXPECT_EQ(backend.indexOf("Hidden"), -1);

    // The canvas object stays active here; switching off its Canvas component alone must take away
    // what lies under it.
    lower.getComponent<Canvas>()->setEnabled(false);
    draw();
    EXPECT_EQ(backend.indexOf("panelBg"), -1);
}

// One dialog at a time under one dim: of the modal layers shown, only the one drawn last is drawn
// (whatever canvas it is on), with all it holds; what is not modal is drawn as ever.
TEST_F(DrawTest, OnlyTheLastModalLayerShownIsDrawn) {
    GameObject& canvas = makeCanvas("Game", 0);
    GameObject& top = makeCanvas("Top", 5);
    makeElement(canvas, "Hud", {0, 250}, {300, 50}).addComponent<Label>("Score");
    // Builds a dim over the whole 1067 x 600 window with a frame in it and a label in the frame.
    // The label is two levels below the modal panel, so leaving a layer out has to reach its whole
    // subtree. "Quit" gives the image QuitDim and the text QuitText.
    const auto modal = [&](GameObject& on, const std::string& name) -> GameObject& {
        GameObject& dim = makeElement(on, name, {0, 0}, {1067, 600});
        Panel& p = dim.addComponent<Panel>();
        p.image = name + "Dim";
        p.modal = true;
        GameObject& frame = makeElement(dim, name + "Frame", {0, 0}, {400, 200});
        makeElement(frame, name + "Text", {0, 0}, {300, 50}).addComponent<Label>(name + "Text");
        return dim;
    };
    GameObject& over = modal(canvas, "GameOver");
    GameObject& rate = modal(canvas, "Rate");
    GameObject& quit = modal(top, "Quit");
    // Made after GameOver and Rate on the same canvas, so it comes later than both; not being
    // modal, it neither replaces them nor disappears with them.
    makeElement(canvas, "Banner", {0, -250}, {300, 50}).addComponent<Label>("Banner");
    // Names come out in the order of this fixed list, not in drawing order, so the comparisons
    // below tell what was drawn and not when.
    const auto drawn = [&] {
        draw();
        std::vector<std::string> out;
        for (const char* n : {"Score", "GameOverDim", "GameOverText", "RateDim", "RateText", "QuitDim", "QuitText",
                              "Banner"})
            if (backend.indexOf(n) >= 0) out.push_back(n);
        return out;
    };
    EXPECT_EQ(drawn(), (std::vector<std::string>{"Score", "QuitDim", "QuitText", "Banner"}));
    // With Quit gone, Rate is the last modal layer, since it was made after GameOver on the same
    // canvas.
    quit.setActive(false);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"Score", "RateDim", "RateText", "Banner"}));
    rate.setActive(false);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"Score", "GameOverDim", "GameOverText", "Banner"}));
    // GameOver is now an ordinary panel, so it shows together with Rate, the one modal layer left.
    over.getComponent<Panel>()->modal = false;
    rate.setActive(true);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"Score", "GameOverDim", "GameOverText", "RateDim", "RateText", "Banner"}));
}

TEST_F(DrawTest, TextAndImagesScaleWithTheWindow) {
    // Twice 1067 x 600, so one unit is two pixels: the font size 30 becomes 60 and the label's
    // width 300 becomes 600.
    engine.setScreenSize(2134, 1200);
    GameObject& canvas = makeCanvas();
    GameObject& l = makeElement(canvas, "L", {0, 0}, {300, 60});
    Label& label = l.addComponent<Label>("Score");
    label.fontSize = 30;
    label.color = {1, 0, 0, 1};
    GameObject& img = makeElement(canvas, "Pic", {0, -200}, {200, 100});
    Image& image = img.addComponent<Image>("archer");
    image.preserveAspect = true;
    // The picture's rectangle is 400 x 200 pixels. A 50 x 100 image could grow 8 times in width
    // but only 2 times in height; the smaller factor wins and gives 100 x 200.
    backend.imageSizes["archer"] = {50, 100};

    draw();
    EXPECT_FLOAT_EQ(call("Score").lineHeightPx, 60);
    EXPECT_FLOAT_EQ(call("Score").rect.size.x, 600);
    EXPECT_EQ(call("Score").color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(call("archer").rect.size.x, 100) << "fitted at its own aspect inside 400 x 200";
    EXPECT_FLOAT_EQ(call("archer").rect.size.y, 200);

    image.preserveAspect = false;
    draw();
    EXPECT_FLOAT_EQ(call("archer").rect.size.x, 400);
}

TEST_F(DrawTest, PressedButtonsDrawDarkerAndSmallerDisabledOnesFaded) {
    auto& t = makeTarget("t", {"go"});
    GameObject& canvas = makeCanvas();
    Button& b = makeButton(canvas, "Go", {0, 0}, {200, 100}, &t.gameObject(), "go");
    b.gameObject().getComponent<Panel>()->image = "buttonBg";
    GameObject& text = makeElement(b.gameObject(), "Text", {0, 0}, {200, 100});
    text.addComponent<Label>("Go").fontSize = 40;

    draw();
    // Copied by value, because later draws clear the list the call lives in.
    const Color normal = call("buttonBg").color;
    EXPECT_FLOAT_EQ(call("buttonBg").rect.size.x, 200);

    // The button counts as pressed between down() and up(), so the drawing has to happen between
    // the two.
    down(centerOf(b.gameObject()));
    draw();
    EXPECT_LT(call("buttonBg").color.r, normal.r);
    EXPECT_LT(call("buttonBg").rect.size.x, 200);
    EXPECT_LT(call("Go").lineHeightPx, 40) << "its label shrinks with it";
    // Released before the button is disabled, so that the width of 200 expected next is not mixed
    // up with the pressed size.
    up(centerOf(b.gameObject()));

    b.interactable = false;
    draw();
    EXPECT_FLOAT_EQ(call("buttonBg").color.a, normal.a * Button::kDisabledAlpha);
    EXPECT_FLOAT_EQ(call("buttonBg").rect.size.x, 200);

    // One that only shows something while it cannot be used reads in full, its label too.
    b.fadesWhenDisabled = false;
    draw();
    EXPECT_FLOAT_EQ(call("buttonBg").color.a, normal.a);
    EXPECT_FLOAT_EQ(call("Go").color.a, 1);
}

TEST_F(DrawTest, FocusedFieldDrawsABlinkingCaretAfterItsText) {
    GameObject& canvas = makeCanvas();
    GameObject& o = makeElement(canvas, "Field", {0, 0}, {400, 60});
    InputField& f = o.addComponent<InputField>();
    f.placeholder = "Name";
    f.fontSize = 20;

    draw();
    EXPECT_GE(backend.indexOf("Name"), 0) << "placeholder while empty";
    // This field has no Panel, so the caret is the only plain rectangle that can be among the
    // calls.
    auto caretCount = [&] {
        int n = 0;
        for (auto& c : backend.calls)
            if (c.kind == RecordingBackend::Kind::Rect) ++n;
        return n;
    };
    EXPECT_EQ(caretCount(), 0);

    tap(centerOf(o));
    ui.onTextEvent(TextEvent::typed("abcd"));
    // The caret shows in the first half of every second of engine time.
    while (std::fmod(engine.time(), 1.0) >= 0.5) frame();
    draw();
    EXPECT_EQ(backend.indexOf("Name"), -1);
    // This has to stop the test on failure: without a caret the search below would return end(),
    // which must not be dereferenced.
    ASSERT_EQ(caretCount(), 1);
    // The expected centre is built up from the left: 533.5 is the middle of a 1067-pixel window,
    // 200 is half the field's width, then come the padding, 40 pixels of text and one pixel more.
    const auto& caret = *std::find_if(backend.calls.begin(), backend.calls.end(),
                                      [](auto& c) { return c.kind == RecordingBackend::Kind::Rect; });
    // Text starts at the left padding; four characters measure 4 * 0.5 * 20 px.
    EXPECT_NEAR(caret.rect.center.x, 533.5f - 200 + InputField::kPaddingPx + 40 + 1, 0.01f);
    while (std::fmod(engine.time(), 1.0) < 0.5) frame();
    // The field still has the focus; only the time has moved into the second half of the second.
    draw();
    EXPECT_EQ(caretCount(), 0);
}

TEST_F(DrawTest, SnapshotsDescribeEveryElementsPublicState) {
    auto& t = makeTarget("store", {"buy"});
    GameObject& canvas = makeCanvas();
    Button& b = makeButton(canvas, "Buy", {0, 0}, {200, 100}, &t.gameObject(), "buy", UiAnchor::TopRight);
    makeElement(b.gameObject(), "Text", {0, 0}, {200, 100}).addComponent<Label>("Buy 10");
    b.interactable = false;
    b.gameObject().getComponent<Panel>()->image = "coin";

    nlohmann::json button, panel, rect, label;
    b.describe(button);
    b.gameObject().getComponent<Panel>()->describe(panel);
    b.gameObject().getComponent<UiRect>()->describe(rect);
    b.label()->describe(label);
    // The binding is written as the target object's name and the method's name, joined by a dot.
    EXPECT_EQ(button["onClick"], "store.buy");
    EXPECT_EQ(button["interactable"], false);
    EXPECT_EQ(button["label"], "Buy 10");
    EXPECT_EQ(panel["image"], "coin");
    EXPECT_EQ(rect["anchor"], "topRight");
    EXPECT_EQ(rect["size"], nlohmann::json::array({200.0, 100.0}));
    EXPECT_EQ(label["text"], "Buy 10");
    EXPECT_EQ(label["alignment"], "center");

    // Copies of a template keep bindings to objects outside it and follow those inside it.
    GameObject& row = makeElement(canvas, "Row", {0, 0}, {10, 10});
    // Row is both the root of the template and the target of RowButton, which makes that binding
    // one inside the copied tree. StoreButton points to the store object outside it.
    row.addComponent<OperationCounter>(std::vector<std::string>{"buy"}, &ui);
    GameObject& inner = makeElement(row, "RowButton", {0, 0}, {10, 10});
    inner.addComponent<Button>(&row, "buy");
    makeElement(row, "StoreButton", {0, 0}, {10, 10}).addComponent<Button>(&t.gameObject(), "buy");
    GameObject& copy = scene().instantiate(row, &canvas);
    EXPECT_EQ(copy.findChild("RowButton")->getComponent<Button>()->target(), &copy);
    EXPECT_EQ(copy.findChild("StoreButton")->getComponent<Button>()->target(), &t.gameObject());
}

}  // namespace
