// The one rule for text that fits: a label keeps its font size when its text fits, and otherwise
// wraps between words and shrinks to the largest size that fits, never below its smallest.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "platform/render/NullRenderBackend.h"
#include "platform/ui/Label.h"

using namespace tvm;

namespace {

std::string words(const std::string& text) {
    std::istringstream in(text);
    std::string w, out;
    while (in >> w) out += (out.empty() ? "" : " ") + w;
    return out;
}

// The null backend measures 0.6 line heights a character and 1.17 line heights a line.
TEST(LabelFit, KeepsItsSizeWhenItFitsAndOtherwiseWrapsAndShrinksToFit) {
    const struct {
        const char* text;
        float fontSize;
        Vec2 rect;
        float pixelsPerUnit;
        float expectLinePx;  // 0: smaller than the font size, whatever fits
        int expectLines;
    } cases[] = {
        {"Play", 20, {200, 40}, 1, 20, 1},
        {"Play", 20, {400, 80}, 2, 40, 1},  // a larger screen: the same fit, twice the pixels
        {"Against the computer", 24, {272, 49}, 1, 0, 0},
        {"Press inside the zone beside your archer and drag", 20, {400, 80}, 1, 20, 2},
        {"Two\nlines", 20, {200, 60}, 1, 20, 2},
        {"Sound off", 19, {60, 26}, 1, 0, 1},
    };
    NullRenderBackend backend;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Label label(c.text);
        label.fontSize = c.fontSize;
        const Label::Fitted f = label.fit(backend, c.rect, c.pixelsPerUnit);
        const Vec2 size = backend.measureText(f.lines, f.lineHeightPx, false);
        EXPECT_LE(size.x, c.rect.x);
        EXPECT_LE(size.y, c.rect.y);
        EXPECT_EQ(words(f.lines), words(c.text)) << "the words are kept whole and in order";
        if (c.expectLinePx > 0) {
            EXPECT_FLOAT_EQ(f.lineHeightPx, c.expectLinePx);
        } else {
            EXPECT_LT(f.lineHeightPx, c.fontSize * c.pixelsPerUnit);
        }
        if (c.expectLines > 0) {
            EXPECT_EQ(std::count(f.lines.begin(), f.lines.end(), '\n') + 1, c.expectLines);
        }
    }
}

// A paragraph's last line never holds one word alone when the word before it can go down with it;
// a line that would then be too wide keeps the greedy break. (0.6 line heights a character: at 20
// pixels a 230-pixel rectangle holds 19 characters.)
TEST(LabelFit, NoWordIsLeftAloneOnTheLastLineOfAParagraph) {
    const struct {
        const char* text;
        const char* expect;
    } cases[] = {
        {"aaaa bbbb cccc dddd ee", "aaaa bbbb cccc\ndddd ee"},
        {"aaaa bbbb cccc dddd ee\naaaa bbbb cccc dddd ee", "aaaa bbbb cccc\ndddd ee\naaaa bbbb cccc\ndddd ee"},
        {"aa bbbbbbbbbbbbbbbb ccc", "aa bbbbbbbbbbbbbbbb\nccc"},  // "bbbb.. ccc" is 20 characters
        {"aaaaaaaaaaaaaaaaaaa ee", "aaaaaaaaaaaaaaaaaaa\nee"},    // one word above: nothing to bring
        {"aaaa bbbb cccc dddd", "aaaa bbbb cccc dddd"},
    };
    NullRenderBackend backend;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Label label(c.text);
        label.fontSize = 20;
        const Label::Fitted f = label.fit(backend, {230, 200}, 1);
        EXPECT_FLOAT_EQ(f.lineHeightPx, 20);
        EXPECT_EQ(f.lines, c.expect);
    }
}

TEST(LabelFit, AWordTooLongForAnySizeStopsAtTheSmallestSize) {
    NullRenderBackend backend;
    Label label("Incomprehensibilities");
    label.fontSize = 30;
    const Label::Fitted f = label.fit(backend, {20, 40}, 1);
    EXPECT_EQ(f.lines, "Incomprehensibilities");
    // The last step of shrinking that does not go below the smallest size.
    EXPECT_GE(f.lineHeightPx, 30 * Label::kMinFontFraction);
    EXPECT_LT(f.lineHeightPx, 30 * Label::kMinFontFraction / 0.92f);
}

TEST(LabelFit, ANewTextOrRectangleIsFittedAfresh) {
    NullRenderBackend backend;
    Label label("OK");
    label.fontSize = 20;
    EXPECT_FLOAT_EQ(label.fit(backend, {100, 30}, 1).lineHeightPx, 20);
    label.setText("A much longer caption than before");
    EXPECT_LT(label.fit(backend, {100, 30}, 1).lineHeightPx, 20);
    EXPECT_FLOAT_EQ(label.fit(backend, {1000, 30}, 1).lineHeightPx, 20);
}

}  // namespace
