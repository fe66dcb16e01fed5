/*
 * Reads a script of lines "at FRAME EVENT ..." into a list of events ordered by frame, and finds
 * the events of a given frame. load reads the file up to a size limit and passes the text to
 * parse, which cuts each line into words, checks them by the event's verb and fills one event per
 * line. The first malformed line throws a ScriptError naming its place, so a timeline is returned
 * only when the whole script is valid. Lookups by frame depend on the sort that ends the parsing.
 */
#include "app/ScriptTimeline.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace tvm {
namespace {

// The line feed is not listed because getline has already removed it.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// One word of a line, with where it stood (quotes included), so that a name may be the rest of
// the line with its inner spaces.
struct Word {
    std::string text;
    // Kept because the text has lost its quotes: keywords count only when unquoted, and an empty
    // pair of quotes is still a word.
    bool quoted = false;
    // The range is half open and includes the quotes: in at 5 click "A B" the name begins at 11
    // and ends at 16.
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Splits a line into words. "Double quotes" keep spaces and '#' inside one word; outside quotes
// '#' starts a comment. A carriage return (a line saved with Windows line endings) is a space.
std::vector<Word> words(const std::string& line, const std::string& where) {
    std::vector<Word> out;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && isSpace(line[i])) ++i;
        if (i >= line.size() || line[i] == '#') break;
        Word w;
        w.begin = i;
        if (line[i] == '"') {
            // There is no escape: the next quote closes the word, so a word can't contain a quote
            // mark.
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) throw ScriptError(where + ": unclosed quote");
            w.text = line.substr(i + 1, close - i - 1);
            w.quoted = true;
            i = close + 1;
            // After the closing quote only a space, a comment or the end of the line may follow,
            // so "Play"er is refused rather than split in two.
            if (i < line.size() && !isSpace(line[i]) && line[i] != '#')
                throw ScriptError(where + ": a closing quote must end its word");
        } else {
            while (i < line.size() && !isSpace(line[i]) && line[i] != '#') {
                if (line[i] == '"') throw ScriptError(where + ": a quote may only open a word");
                w.text += line[i++];
            }
        }
        w.end = i;
        out.push_back(std::move(w));
    }
    return out;
}

// The words from `from` on as one name: a lone word as it is (quotes removed), several unquoted
// words as written with their inner spaces.
std::string rest(const std::string& line, const std::vector<Word>& w, std::size_t from, const std::string& where) {
    // No words left gives an empty name, and the caller decides what that means: click refuses it,
    // type accepts it as empty text.
    if (from >= w.size()) return {};
    if (from + 1 == w.size()) return w[from].text;
    for (std::size_t k = from; k < w.size(); ++k)
        if (w[k].quoted) throw ScriptError(where + ": put the whole name in one pair of quotes, or use none");
    // Cut from the line itself rather than joined from the words, so two spaces inside a name stay
    // two.
    return line.substr(w[from].begin, w.back().end - w[from].begin);
}

// The whole word must be consumed, so 12px is refused. from_chars ignores the locale: the decimal
// sign is a point on every machine.
double number(const std::string& w, const std::string& where, const char* what) {
    double v = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || p != w.data() + w.size())
        throw ScriptError(where + ": " + what + " must be a number, got \"" + w + "\"");
    // from_chars also accepts inf and nan, which would slip through the check above.
    if (!std::isfinite(v)) throw ScriptError(where + ": " + what + " must be a finite number, got \"" + w + "\"");
    return v;
}

long frameNumber(const std::string& w, const std::string& where) {
    // Run only for its message: abc is reported as not being a number, while 1.5 passes here and
    // is told below that frames are whole.
    number(w, where, "the frame");
    long f = 0;
    const bool digits = !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), f);
    if (!digits || ec != std::errc() || p != w.data() + w.size() || f < 1 || f > ScriptTimeline::kMaxFrame)
        throw ScriptError(where + ": frames are whole numbers from 1 to " + std::to_string(ScriptTimeline::kMaxFrame) +
                          ", got \"" + w + "\"");
    return f;
}

// Takes its own copy of the words because an ending "within S" is cut off before the rest is
// counted. For example, "at 10 wait Menu visible within 3" has seven words; the limit becomes 3
// and five words remain.
void parseWait(ScriptEvent& e, std::vector<Word> w, const std::string& where) {
    static const std::string usage =
        ": usage: at F wait NAME visible|hidden [within S], or at F wait NAME COMPONENT.FIELD VALUE [within S]";
    e.kind = ScriptEvent::Kind::Wait;
    e.withinSec = ScriptTimeline::kDefaultWaitSec;
    if (w.size() >= 6 && !w[w.size() - 2].quoted && w[w.size() - 2].text == "within") {
        e.withinSec = number(w.back().text, where, "the wait's time limit");
        if (e.withinSec < 0) throw ScriptError(where + ": the wait's time limit must not be negative");
        w.resize(w.size() - 2);
    }
    if (w.size() < 5 || w.size() > 6) throw ScriptError(where + usage);
    e.name = w[3].text;
    e.key = w[4].text;
    const bool shown = e.key == "visible" || e.key == "hidden";
    // The last test ties the form to the word count: visible and hidden must have five words and
    // take no value, while a field must have six, the sixth being its value.
    if (e.name.empty() || e.key.empty() || w[4].quoted || shown != (w.size() == 5)) throw ScriptError(where + usage);
    if (shown) return;
    if (const auto dot = e.key.find('.'); dot != std::string::npos && (dot == 0 || dot + 1 == e.key.size()))
        throw ScriptError(where + ": the field to wait on is COMPONENT.FIELD, got \"" + e.key + "\"");
    e.text = w[5].text;
    // The quotes are gone from the text by now, so this flag alone still tells "5" from 5.
    e.quotedValue = w[5].quoted;
}

}  // namespace

ScriptTimeline ScriptTimeline::load(const std::string& path) {
    // With an error code, a path that can't be examined ends in the ScriptError below instead of a
    // filesystem exception.
    std::error_code ec;
    // Only a plain file: a device or a pipe may never end.
    if (!std::filesystem::is_regular_file(path, ec)) throw ScriptError("Cannot read the script " + path + ": it is not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError("Cannot read the script " + path);
    // One byte beyond the limit is enough to know the script is too large.
    std::string text(kMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Reaching the end of the file early is the normal case and sets the fail bit, so only the bad
    // bit counts as an error here.
    if (in.bad()) throw ScriptError("Cannot read the script " + path);
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxBytes)
        throw ScriptError("The script " + path + " is larger than " + std::to_string(kMaxBytes / (1024 * 1024)) + " MB");
    return parse(text, path);
}

ScriptTimeline ScriptTimeline::parse(const std::string& text, const std::string& origin) {
    ScriptTimeline t;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::string where = origin + ":" + std::to_string(lineNo);
        const std::vector<Word> w = words(line, where);
        // Blank lines and lines with only a comment give no words; they are skipped but still
        // counted, so reported line numbers match the file.
        if (w.empty()) continue;
        if (w[0].text != "at" || w[0].quoted || w.size() < 3)
            throw ScriptError(where + ": expected \"at FRAME EVENT ...\"");
        ScriptEvent e{};
        e.frame = frameNumber(w[1].text, where);
        e.line = lineNo;
        const std::string& verb = w[2].text;
        // Wants the exact count, "at" and the frame included, so surplus words are refused too.
        // Comments were dropped earlier and don't count.
        auto need = [&](std::size_t n, const std::string& usage) {
            if (w.size() != n) throw ScriptError(where + ": usage: at F " + usage);
        };
        if (verb == "down" || verb == "move" || verb == "up") {
            need(5, verb + " X Y");
            e.kind = verb == "down" ? ScriptEvent::Kind::Down : verb == "move" ? ScriptEvent::Kind::Move : ScriptEvent::Kind::Up;
            e.pixels = {float(number(w[3].text, where, "X")), float(number(w[4].text, where, "Y"))};
        } else if (verb == "back") {
            need(3, "back");
            e.kind = ScriptEvent::Kind::Back;
        } else if (verb == "focus") {
            need(4, "focus lost|gained");
            if (w[3].text == "lost")
                e.kind = ScriptEvent::Kind::FocusLost;
            else if (w[3].text == "gained")
                e.kind = ScriptEvent::Kind::FocusGained;
            else
                throw ScriptError(where + ": focus is \"lost\" or \"gained\", got \"" + w[3].text + "\"");
        } else if (verb == "click" || verb == "press" || verb == "dump" || verb == "screenshot") {
            const char* what = verb == "press" ? " OPERATION" : verb == "click" ? " NAME" : " FILE";
            if (w.size() < 4) throw ScriptError(where + ": usage: at F " + verb + what);
            e.kind = verb == "click"   ? ScriptEvent::Kind::Click
                     : verb == "press" ? ScriptEvent::Kind::Press
                     : verb == "dump"  ? ScriptEvent::Kind::Dump
                                       : ScriptEvent::Kind::Screenshot;
            e.name = rest(line, w, 3, where);
            // An empty pair of quotes passes the word count above but gives an empty name, which
            // is caught here.
            if (e.name.empty()) throw ScriptError(where + ": usage: at F " + verb + what);
        } else if (verb == "resize") {
            need(5, "resize WIDTH HEIGHT");
            const double width = number(w[3].text, where, "WIDTH"), height = number(w[4].text, where, "HEIGHT");
            constexpr double kMinSide = 100, kMaxSide = 16384;
            for (double side : {width, height})
                if (!(side >= kMinSide && side <= kMaxSide) || side != double(long(side)))
                    throw ScriptError(where + ": resize takes whole pixels from 100 to 16384");
            e.kind = ScriptEvent::Kind::Resize;
            e.pixels = {float(width), float(height)};
        } else if (verb == "type") {
            if (w.size() < 4) throw ScriptError(where + ": usage: at F type NAME TEXT");
            e.kind = ScriptEvent::Kind::Type;
            // The name is a single word, so one with spaces needs quotes, while the text runs to
            // the end of the line: type "Player name" Ann Lee puts Ann Lee into Player name.
            e.name = w[3].text;
            e.text = rest(line, w, 4, where);
        } else if (verb == "wait") {
            parseWait(e, w, where);
        } else if (verb == "loop") {
            need(4, "loop FROM");
            e.kind = ScriptEvent::Kind::Loop;
            e.loopTo = frameNumber(w[3].text, where);
            // "at 50 loop 10" and "at 50 loop 50" are accepted, "at 10 loop 50" is not.
            if (e.loopTo > e.frame) throw ScriptError(where + ": a loop goes back to its own frame or an earlier one");
        } else {
            throw ScriptError(where + ": unknown event \"" + verb +
                              "\" (down, move, up, back, focus, click, press, type, resize, dump, screenshot, wait, loop)");
        }
        t.events_.push_back(std::move(e));
    }
    // Lines may come in any order; each frame's events keep the order they were written in.
    std::stable_sort(t.events_.begin(), t.events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return t;
}

// The pointers lead into this timeline's own list, so they hold only while it lives unchanged.
// With events at frames 3, 7, 7 and 9, asking for 7 starts at the second event, stops at 9 and
// returns two; asking for 8 returns none.
std::vector<const ScriptEvent*> ScriptTimeline::eventsAt(long frame) const {
    std::vector<const ScriptEvent*> out;
    auto it = std::lower_bound(events_.begin(), events_.end(), frame,
                               [](const ScriptEvent& e, long f) { return e.frame < f; });
    for (; it != events_.end() && it->frame == frame; ++it) out.push_back(&*it);
    return out;
}

}  // namespace tvm
