// The text field: focus by tap, typed text, backspace, limit, and the end of an edit.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include <nlohmann/json.hpp>

#include "RecordingBackend.h"
#include "platform/ui/InputField.h"

using namespace tvm;

namespace {

// Drives one text field the way an app does, with taps and text events, and checks its text, its
// focus and the call made when an edit ends. Text events go to the UiSystem, which passes them to
// the focused field, so a test must give the field focus before typing; setText() needs no focus.
// The end of an edit is bound to a counting target, so the count for "nameEntered" says how many
// edits have ended so far in the test.
class InputFieldTest : public UiFixture {
protected:
    OperationCounter* target = nullptr;
    InputField* field = nullptr;
    GameObject* canvas = nullptr;

    void SetUp() override {
        // "nameEntered" is bound to the field below; "other" is there for the second button that
        // one of the tests adds.
        target = &makeTarget("roomMenu", {"nameEntered", "other"});
        canvas = &makeCanvas();
        GameObject& o = makeElement(*canvas, "NameField", {0, 100}, {400, 60});
        o.addComponent<Panel>();
        field = &o.addComponent<InputField>();
        field->placeholder = "Your name";
        field->bindEndEdit(&target->gameObject(), "nameEntered");
    }
    // Goes through the UiSystem and not straight to the field, so that the choice of the receiving
    // field is tested as well.
    void type(const std::string& utf8) { ui.onTextEvent(TextEvent::typed(utf8)); }
    void backspace() { ui.onTextEvent(TextEvent::backspace()); }
};

TEST_F(InputFieldTest, TapFocusesAndTypedTextBackspaceAndEnterEdit) {
    type("ignored");
    EXPECT_EQ(field->text(), "") << "no field has the keyboard yet";
    EXPECT_FALSE(ui.wantsTextInput());

    down(centerOf(field->gameObject()));
    EXPECT_FALSE(ui.wantsTextInput()) << "focus comes with the tap, on release";
    up(centerOf(field->gameObject()));
    EXPECT_TRUE(ui.wantsTextInput());
    EXPECT_EQ(ui.focusedField(), field);
    EXPECT_TRUE(field->isFocused());

    type("Tov");
    type("in");
    EXPECT_EQ(field->text(), "Tovin");
    backspace();
    EXPECT_EQ(field->text(), "Tovi");
    // Four characters are left, so the last six of the ten backspaces meet an empty field.
    for (int i = 0; i < 10; ++i) backspace();
    EXPECT_EQ(field->text(), "") << "backspace on an empty field does nothing";
    type("Murak");
    // Typing and deleting call nothing; the target hears of the text only when the edit ends.
    EXPECT_EQ(target->total(), 0);

    ui.onTextEvent(TextEvent::enter());
    EXPECT_EQ(target->calls["nameEntered"], 1);
    EXPECT_FALSE(ui.wantsTextInput());
    EXPECT_FALSE(field->isFocused());
    type("x");
    EXPECT_EQ(field->text(), "Murak");
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
    field->characterLimit = 5;
    tap(centerOf(field->gameObject()));
    // Five characters are kept, which take six bytes because é takes two. A limit counted in bytes
    // would have stopped at "héll".
    type("h\xC3\xA9llo w\xC3\xB6rld");  // "héllo wörld"
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
    type("!");
    EXPECT_EQ(field->text(), "h\xC3\xA9llo") << "full";
    backspace();
    backspace();
    backspace();
    EXPECT_EQ(field->text(), "h\xC3\xA9");
    backspace();
    EXPECT_EQ(field->text(), "h") << "backspace removes a whole character, never half of one";
    type("\xF0\x9F\x8F\xB9");  // one four-byte character
    EXPECT_EQ(field->text(), "h\xF0\x9F\x8F\xB9");
}

TEST_F(InputFieldTest, TextIsKeptOneLineOfValidCharacters) {
    struct Case {
        const char* name;
        std::string in;
        int limit;
        std::string out;
    };
    // A limit of 0 means no limit. The literal after \xFF is split because a hex escape takes in
    // every hex digit that follows, and the "b" would become part of it.
    const Case cases[] = {
        {"plain", "abc", 0, "abc"},
        {"controls dropped", "a\nb\r\tc\x7F", 0, "abc"},
        {"broken bytes dropped", "a\xFF" "b\xC3", 0, "ab"},
        {"overlong form dropped", "\xC0\xAF" "x", 0, "x"},
        {"surrogate dropped", "\xED\xA0\x80y", 0, "y"},
        {"cut at the limit", "abcdef", 3, "abc"},
        {"limit counts characters", "\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the text, because setText() cuts to the limit in force when it is called.
        field->characterLimit = c.limit;
        field->setText(c.in);
        EXPECT_EQ(field->text(), c.out);
    }
}

// A one-line field never wraps: a text wider than the field shows its end, from the field's left,
// in whole characters; a text that fits keeps the field's alignment.
TEST_F(InputFieldTest, ALongTextShowsItsEndOnOneLine) {
    RecordingBackend backend;  // measures half a line height per byte
    field->fontSize = 20;      // 10 px a character: 38 fit the 380 px inside the padding
    field->alignment = TextAlign::Center;
    // Returns the text of the first text call, which is what the field shows after any cutting,
    // not what it holds.
    const auto drawnText = [&] {
        backend.calls.clear();
        ui.drawLayer(engine, backend);
        for (const auto& c : backend.calls)
            if (c.kind == RecordingBackend::Kind::Text) return c.name;
        return std::string("<nothing>");
    };
    field->setText("short and sweet");
    EXPECT_EQ(drawnText(), "short and sweet");
    const std::string tail = "0123456789abcdefghijklmnopqrstuvwxyzAB";  // 38 characters
    // 30 characters and the 38 of the tail need 680 pixels. The tail fills the 380 exactly, so not
    // even the space before it fits.
    field->setText("The start that no longer fits " + tail);
    EXPECT_EQ(drawnText(), tail);
    // At 10 pixels a byte each é measures 20: three need 60, two take 40 of the 45 allowed.
    EXPECT_EQ(InputField::visibleTail(backend, "\xc3\xa9\xc3\xa9\xc3\xa9", 45, 20), "\xc3\xa9\xc3\xa9")
        << "two bytes a character: whole characters only";
}

TEST_F(InputFieldTest, TapElsewhereEndsTheEditAndTapOnTheFieldKeepsIt) {
    Button& other = makeButton(*canvas, "Other", {0, -150}, {200, 60}, &target->gameObject(), "other");
    tap(centerOf(field->gameObject()));
    // A second tap on the field that already has the focus must not count as leaving it.
    tap(centerOf(field->gameObject()));
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(target->calls["nameEntered"], 0);

    type("Ravi");
    // One tap does two things: it ends the edit and presses the button it lands on.
    tap(centerOf(other.gameObject()));
    EXPECT_FALSE(ui.wantsTextInput());
    EXPECT_EQ(target->calls["nameEntered"], 1);
    EXPECT_EQ(target->calls["other"], 1);

    tap(centerOf(field->gameObject()));
    tap({3, 3});  // empty space ends an edit too
    // The second edit ended with nothing typed, and is reported all the same.
    EXPECT_EQ(target->calls["nameEntered"], 2);
    EXPECT_FALSE(ui.wantsTextInput());
}

TEST_F(InputFieldTest, HiddenOrLockedFieldTakesNoKeyboard) {
    tap(centerOf(field->gameObject()));
    // Without focus here, the checks after hiding would pass without testing anything.
    ASSERT_TRUE(ui.wantsTextInput());
    canvas->setActive(false);
    frame();
    EXPECT_FALSE(ui.wantsTextInput()) << "the app must stop text input when the field goes away";
    EXPECT_EQ(target->calls["nameEntered"], 0) << "hiding is not the player finishing an edit";
    canvas->setActive(true);

    field->interactable = false;
    tap(centerOf(field->gameObject()));
    EXPECT_FALSE(ui.wantsTextInput());
    // Handed straight to the field, past the UiSystem, to show that a locked field itself refuses
    // text.
    field->onTextEvent(TextEvent::typed("x"));
    EXPECT_EQ(field->text(), "");

    field->interactable = true;
    ui.focus(field);
    EXPECT_TRUE(ui.wantsTextInput());
    // Taking the focus away from code ends the edit as a tap elsewhere does. That is the single
    // call counted below: hiding and the locked field added none.
    ui.focus(nullptr);
    EXPECT_FALSE(ui.wantsTextInput());
    EXPECT_EQ(target->calls["nameEntered"], 1);
}

TEST_F(InputFieldTest, ScriptsSetTextAndSnapshotsShowIt) {
    field->characterLimit = 8;
    // Twelve characters, cut to the limit of eight; a script's text obeys the limit just as typed
    // text does.
    field->setText("RoomNumber42");
    EXPECT_EQ(field->text(), "RoomNumb");
    nlohmann::json j;
    field->describe(j);
    EXPECT_EQ(j["text"], "RoomNumb");
    EXPECT_EQ(j["placeholder"], "Your name");
    EXPECT_EQ(j["characterLimit"], 8);
    EXPECT_EQ(j["onEndEdit"], "roomMenu.nameEntered");
    EXPECT_EQ(j["focused"], false);
}

}  // namespace
