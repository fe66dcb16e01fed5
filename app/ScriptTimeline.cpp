#include "app/ScriptTimeline.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace tvm {
namespace {

// Splits a line into words; "double quotes" keep spaces inside one word.
std::vector<std::string> words(const std::string& line, const std::string& where) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string w;
        if (line[i] == '"') {
            const std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos) throw ScriptError(where + ": unclosed quote");
            w = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
        }
        out.push_back(w);
    }
    return out;
}

// The rest of the line after the first `skip` words, keeping inner spaces; quotes are removed when
// the rest is one quoted word.
std::string restAfter(const std::string& line, int skip) {
    std::size_t i = 0;
    for (int k = 0; k < skip; ++k) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i < line.size() && line[i] == '"') {
            i = line.find('"', i + 1);
            i = i == std::string::npos ? line.size() : i + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        }
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::string rest = line.substr(i);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"' &&
        rest.find('"', 1) == rest.size() - 1)
        rest = rest.substr(1, rest.size() - 2);
    return rest;
}

double number(const std::string& w, const std::string& where, const char* what) {
    double v = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || p != w.data() + w.size())
        throw ScriptError(where + ": " + what + " must be a number, got \"" + w + "\"");
    return v;
}

}  // namespace

ScriptTimeline ScriptTimeline::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw ScriptError("Cannot read the script " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw ScriptError("Cannot read the script " + path);
    return parse(ss.str(), path);
}

ScriptTimeline ScriptTimeline::parse(const std::string& text, const std::string& origin) {
    ScriptTimeline t;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string where = origin + ":" + std::to_string(lineNo);
        std::string line = raw;
        if (auto hash = line.find('#'); hash != std::string::npos) {
            // A '#' inside quotes is text, not a comment.
            bool quoted = false;
            for (std::size_t i = 0; i < line.size(); ++i) {
                if (line[i] == '"') quoted = !quoted;
                if (line[i] == '#' && !quoted) {
                    line.resize(i);
                    break;
                }
            }
        }
        auto w = words(line, where);
        if (w.empty()) continue;
        if (w[0] != "at" || w.size() < 3) throw ScriptError(where + ": expected \"at FRAME EVENT ...\"");
        const double f = number(w[1], where, "the frame");
        constexpr double kMaxFrame = 1e9;
        if (!(f >= 1 && f <= kMaxFrame) || f != double(long(f)))
            throw ScriptError(where + ": frames are whole numbers from 1 to 1000000000");
        ScriptEvent e{};
        e.frame = long(f);
        e.line = lineNo;
        const std::string& verb = w[2];
        auto need = [&](std::size_t n, const char* usage) {
            if (w.size() != n) throw ScriptError(where + ": usage: at F " + usage);
        };
        if (verb == "down" || verb == "move" || verb == "up") {
            need(5, (verb + " X Y").c_str());
            e.kind = verb == "down" ? ScriptEvent::Kind::Down : verb == "move" ? ScriptEvent::Kind::Move : ScriptEvent::Kind::Up;
            e.pixels = {float(number(w[3], where, "X")), float(number(w[4], where, "Y"))};
        } else if (verb == "back") {
            need(3, "back");
            e.kind = ScriptEvent::Kind::Back;
        } else if (verb == "focus") {
            need(4, "focus lost|gained");
            if (w[3] == "lost")
                e.kind = ScriptEvent::Kind::FocusLost;
            else if (w[3] == "gained")
                e.kind = ScriptEvent::Kind::FocusGained;
            else
                throw ScriptError(where + ": focus is \"lost\" or \"gained\", got \"" + w[3] + "\"");
        } else if (verb == "click" || verb == "press" || verb == "dump" || verb == "screenshot") {
            if (w.size() < 4) throw ScriptError(where + ": usage: at F " + verb + (verb == "press" ? " OPERATION" : verb == "click" ? " NAME" : " FILE"));
            e.kind = verb == "click" ? ScriptEvent::Kind::Click
                     : verb == "press" ? ScriptEvent::Kind::Press
                     : verb == "dump" ? ScriptEvent::Kind::Dump
                                      : ScriptEvent::Kind::Screenshot;
            e.name = restAfter(line, 3);
        } else if (verb == "resize") {
            need(5, "resize WIDTH HEIGHT");
            const double width = number(w[3], where, "WIDTH"), height = number(w[4], where, "HEIGHT");
            constexpr double kMinSide = 100, kMaxSide = 16384;
            for (double side : {width, height})
                if (!(side >= kMinSide && side <= kMaxSide) || side != double(long(side)))
                    throw ScriptError(where + ": resize takes whole pixels from 100 to 16384");
            e.kind = ScriptEvent::Kind::Resize;
            e.pixels = {float(width), float(height)};
        } else if (verb == "type") {
            if (w.size() < 4) throw ScriptError(where + ": usage: at F type NAME TEXT");
            e.kind = ScriptEvent::Kind::Type;
            e.name = w[3];
            e.text = restAfter(line, 4);
        } else {
            throw ScriptError(where + ": unknown event \"" + verb +
                              "\" (down, move, up, back, focus, click, press, type, resize, dump, screenshot)");
        }
        t.events_.push_back(std::move(e));
    }
    std::stable_sort(t.events_.begin(), t.events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return t;
}

std::vector<const ScriptEvent*> ScriptTimeline::eventsAt(long frame) const {
    std::vector<const ScriptEvent*> out;
    auto it = std::lower_bound(events_.begin(), events_.end(), frame,
                               [](const ScriptEvent& e, long f) { return e.frame < f; });
    for (; it != events_.end() && it->frame == frame; ++it) out.push_back(&*it);
    return out;
}

}  // namespace tvm
