// The script reader: every event form, quoting and comments, frame numbers, and the message and
// exit code of each fault, read as a reviewer writes scripts by hand.

#include <gtest/gtest.h>

#include "app/ScriptTimeline.h"

using namespace tvm;
using Kind = ScriptEvent::Kind;

namespace {

// Returns the event by value, since the timeline it comes from dies here. A line that gives no
// event or several throws, which ends the calling test with the line in the message.
ScriptEvent only(const std::string& line) {
    const ScriptTimeline t = ScriptTimeline::parse(line, "s");
    if (t.events().size() != 1) throw std::logic_error("expected one event from: " + line);
    return t.events()[0];
}

}  // namespace

// Each row is a whole script of one line, parsed on its own, so a failure in one form does not
// disturb the others.
TEST(ScriptTimeline, ReadsEveryEventForm) {
    struct Case {
        std::string line;
        Kind kind;
        long frame;
        std::string name;
        std::string text;
        // Events without coordinates leave this at its default and so also check that the parser
        // sets no stray position.
        Vec2 pixels{};
    };
    // An unquoted name runs to the end of the line or to a "#", keeps its inner double blanks and
    // loses the trailing ones; quotes keep a "#" as part of the name. For "type" the first word or
    // quoted part is the field and the rest is the text, which may be empty.
    const Case cases[] = {
        {"at 1 down 10 20", Kind::Down, 1, "", "", {10, 20}},
        {"at 2 move 1.5 -3", Kind::Move, 2, "", "", {1.5f, -3}},
        {"at 3 up 0 600", Kind::Up, 3, "", "", {0, 600}},
        {"at 4 back", Kind::Back, 4, "", ""},
        {"at 4 resize 2400 1080", Kind::Resize, 4, "", "", {2400, 1080}},
        {"at 5 focus lost", Kind::FocusLost, 5, "", ""},
        {"at 5 focus gained", Kind::FocusGained, 5, "", ""},
        {"at 6 click Button_Duel", Kind::Click, 6, "Button_Duel", ""},
        {"at 6 click \"Button # with spaces\"", Kind::Click, 6, "Button # with spaces", ""},
        {"at 6 click My  Button   # a comment", Kind::Click, 6, "My  Button", ""},
        {"at 7 press quitButton", Kind::Press, 7, "quitButton", ""},
        {"at 8 type Field hello  world", Kind::Type, 8, "Field", "hello  world"},
        {"at 8 type \"Name Field\" \"a # b\"", Kind::Type, 8, "Name Field", "a # b"},
        {"at 8 type Field", Kind::Type, 8, "Field", ""},
        {"at 9 dump /tmp/a b.json", Kind::Dump, 9, "/tmp/a b.json", ""},
        {"at 9 screenshot \"/tmp/#1.png\"#shot", Kind::Screenshot, 9, "/tmp/#1.png", ""},
        {"\tat 1000000000 back\t", Kind::Back, 1000000000, "", ""},
        // Lines saved with Windows line endings.
        {"at 4 back\r", Kind::Back, 4, "", ""},
        {"at 6 click Button_Duel\r", Kind::Click, 6, "Button_Duel", ""},
        {"at 8 type Field hi there\r", Kind::Type, 8, "Field", "hi there"},
    };
    for (const Case& c : cases) {
        // Names the script line in each failure message, as the expectations below are shared by
        // the whole table.
        SCOPED_TRACE(c.line);
        const ScriptEvent e = only(c.line);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.frame, c.frame);
        EXPECT_EQ(e.name, c.name);
        EXPECT_EQ(e.text, c.text);
        EXPECT_EQ(e.pixels, c.pixels);
        EXPECT_EQ(e.line, 1);
    }
}

// A wait has three shapes: an object's visibility, a label's text, or a component field compared
// with a value. They share one event layout, in which the key says which shape it is and the value
// stays empty for visibility.
TEST(ScriptTimeline, ReadsWaits) {
    struct Case {
        std::string line;
        std::string name, key, value;
        bool quoted;
        double withinSec;
    };
    // The word "within" opens a time limit only after the condition is complete. In the row with
    // "within" in quotes followed by "within 4", the first is the expected text and the second
    // sets 4 seconds; in the last row the bare word is the text and the default limit applies. A
    // limit of 0 is kept as 0, not replaced by the default.
    const Case cases[] = {
        {"at 3 wait Button_WatchAd visible", "Button_WatchAd", "visible", "", false, ScriptTimeline::kDefaultWaitSec},
        {"at 3 wait \"Quit Panel\" hidden within 2.5", "Quit Panel", "hidden", "", false, 2.5},
        {"at 3 wait FrontPageController homePage.whereIam TvMMenu within 0", "FrontPageController", "homePage.whereIam",
         "TvMMenu", false, 0},
        {"at 3 wait HomeCoin text \"20\"", "HomeCoin", "text", "20", true, ScriptTimeline::kDefaultWaitSec},
        {"at 3 wait Label text \"within\" within 4\r", "Label", "text", "within", true, 4},
        {"at 3 wait Label text within", "Label", "text", "within", false, ScriptTimeline::kDefaultWaitSec},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptEvent e = only(c.line);
        EXPECT_EQ(e.kind, Kind::Wait);
        EXPECT_EQ(e.name, c.name);
        EXPECT_EQ(e.key, c.key);
        EXPECT_EQ(e.text, c.value);
        // The quotes are stripped from the value, so this flag is the only trace that "20" was
        // written as a quoted text.
        EXPECT_EQ(e.quotedValue, c.quoted);
        EXPECT_DOUBLE_EQ(e.withinSec, c.withinSec);
    }
}

// A loop may name its own frame, as 40 does here; the table of faults below covers the first frame
// past that, with 6 at frame 5.
TEST(ScriptTimeline, ReadsLoops) {
    EXPECT_EQ(only("at 40 loop 2").kind, Kind::Loop);
    EXPECT_EQ(only("at 40 loop 2").loopTo, 2);
    EXPECT_EQ(only("at 40 loop 40\r").loopTo, 40);
}

TEST(ScriptTimeline, RefusesFaultyLinesWithTheLineAndAReason) {
    struct Case {
        std::string line;
        // A fragment that must occur somewhere in the message, so the wording around it may change
        // without touching the table.
        std::string says;
    };
    // Shared by the rows whose frame reads as a number but is not a plain whole one in range.
    const std::string frames = "frames are whole numbers from 1 to 1000000000, got ";
    const std::string waitUsage = "usage: at F wait NAME visible|hidden [within S]";
    // The frame rows separate two faults. "2.0" and "1e3" are numbers yet are refused as frames,
    // although their values are whole, while "+3" and "x" are not accepted as numbers at all.
    // 1000000001 is one past the limit, and the long run of nines would not fit a 64-bit integer,
    // so it must be refused rather than wrapped round.
    const Case cases[] = {
        {"at 1 click \"Button_Duel", "unclosed quote"},
        {"at 1 click \"Button # Duel", "unclosed quote"},
        {"at 1 type Field \"unfinished text", "unclosed quote"},
        {"at 1 click \"a b\" c", "put the whole name in one pair of quotes"},
        {"at 1 click a\"b\"", "a quote may only open a word"},
        {"at 1 click \"a\"b", "a closing quote must end its word"},
        {"at 1.5 back", frames + "\"1.5\""},
        {"at 2.0 back", frames + "\"2.0\""},
        {"at 0 back", frames + "\"0\""},
        {"at -3 back", frames + "\"-3\""},
        {"at +3 back", "the frame must be a number, got \"+3\""},
        {"at 1e3 back", frames + "\"1e3\""},
        {"at 1000000001 back", frames + "\"1000000001\""},
        {"at 99999999999999999999999 back", frames + "\"99999999999999999999999\""},
        {"at x back", "the frame must be a number, got \"x\""},
        {"at nan back", "the frame must be a finite number, got \"nan\""},
        {"at 1 focus sideways", "focus is \"lost\" or \"gained\", got \"sideways\""},
        {"at 1 focus", "usage: at F focus lost|gained"},
        {"at 1 focus lost now", "usage: at F focus lost|gained"},
        {"at 1 down 10", "usage: at F down X Y"},
        {"at 1 up 1 2 3", "usage: at F up X Y"},
        {"at 1 down nan 5", "X must be a finite number, got \"nan\""},
        {"at 1 move 5 inf", "Y must be a finite number, got \"inf\""},
        {"at 1 move 5 1,5", "Y must be a number, got \"1,5\""},
        {"at 1 back now", "usage: at F back"},
        {"at 1 resize 2400.5 1080", "resize takes whole pixels from 100 to 16384"},
        {"at 1 resize 2400 nan", "HEIGHT must be a finite number, got \"nan\""},
        {"at 1 click", "usage: at F click NAME"},
        {"at 1 press # nothing", "usage: at F press OPERATION"},
        {"at 1 dump", "usage: at F dump FILE"},
        {"at 1 type", "usage: at F type NAME TEXT"},
        {"at 1 jump 3 4", "unknown event \"jump\""},
        {"at 1 jump\r", "unknown event \"jump\" ("},
        {"back", "expected \"at FRAME EVENT ...\""},
        {"at 4", "expected \"at FRAME EVENT ...\""},
        {"\"at\" 4 back", "expected \"at FRAME EVENT ...\""},
        {"at 1 wait Panel", waitUsage},
        {"at 1 wait Panel visible true", waitUsage},
        {"at 1 wait Panel homePage.whereIam", waitUsage},
        {"at 1 wait Panel \"visible\"", waitUsage},
        {"at 1 wait \"\" visible", waitUsage},
        {"at 1 wait Panel .whereIam 3", "COMPONENT.FIELD, got \".whereIam\""},
        {"at 1 wait Panel homePage. 3", "COMPONENT.FIELD, got \"homePage.\""},
        {"at 1 wait Panel visible within -1", "must not be negative"},
        {"at 1 wait Panel visible within nan", "time limit must be a finite number, got \"nan\""},
        {"at 5 loop 6", "a loop goes back to its own frame or an earlier one"},
        {"at 5 loop 0", frames + "\"0\""},
        {"at 5 loop", "usage: at F loop FROM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            // The comment in front puts the fault on the second line, so the position check below
            // fails if comment lines are not counted.
            ScriptTimeline::parse("# a script\n" + c.line + "\n", "s.txt");
            // Reached only when the parser throws nothing; an exception of another type passes the
            // handler below and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const ScriptError& e) {
            const std::string what = e.what();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test for file name and line number.
            EXPECT_EQ(what.rfind("s.txt:2: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
            // Matters for the "jump" row that ends in a carriage return: the message quotes the
            // word, and the line ending must be gone by then.
            EXPECT_EQ(what.find('\r'), std::string::npos) << "a carriage return in the message";
            EXPECT_EQ(e.exitCode, ScriptError::kBadScript);
        }
    }
}

// The script is deliberately written out of order, with frame 5 on both its first and its fourth
// line, to show that sorting by frame is stable.
TEST(ScriptTimeline, EventsOutOfOrderRunInFrameOrderAndKeepTheirOrderWithinAFrame) {
    const ScriptTimeline t = ScriptTimeline::parse(
        "at 5 back\r\n"
        "\r\n"
        "at 2 focus lost   # the window lost its focus\r\n"
        "at 5 focus gained\r\n"
        "at 3 click \"Panel #2\"\r\n",
        "s");
    ASSERT_EQ(t.events().size(), 4u);
    EXPECT_EQ(t.lastFrame(), 5);
    const std::vector<std::pair<long, int>> order{{2, 3}, {3, 5}, {5, 1}, {5, 4}};
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(t.events()[i].frame, order[i].first) << i;
        EXPECT_EQ(t.events()[i].line, order[i].second) << i;
    }
    const auto five = t.eventsAt(5);
    ASSERT_EQ(five.size(), 2u);
    EXPECT_EQ(five[0]->kind, Kind::Back);
    EXPECT_EQ(five[1]->kind, Kind::FocusGained);
    EXPECT_TRUE(t.eventsAt(4).empty());
    EXPECT_EQ(t.eventsAt(3)[0]->name, "Panel #2");
    // A script without events has last frame 0, below the lowest frame a script may name.
    EXPECT_EQ(ScriptTimeline::parse("# nothing\n\n   \n", "s").lastFrame(), 0);
}

// A missing file is reported with the same exception type and exit code as a faulty line, so a
// caller needs one handler for both.
TEST(ScriptTimeline, AnUnreadableFileIsAnError) {
    try {
        ScriptTimeline::load("/nonexistent/script.txt");
        ADD_FAILURE() << "accepted";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot read the script /nonexistent/script.txt"), std::string::npos);
        EXPECT_EQ(e.exitCode, ScriptError::kBadScript);
    }
}
