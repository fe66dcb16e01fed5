#include "server/CallCheck.h"

#include <google/protobuf/stubs/common.h>

#include <algorithm>
#include <cstdint>

#include "platform/rooms/RoomLimits.h"

namespace tvm::rooms {

namespace {

// How deep messages and groups may nest: the parse's own limit, less the ClientMessage's level
// (the call is parsed one level in).
constexpr int kCallDepth = 99;

enum class Within { Call, Value, Group };

// The wire rules of the parse, kept exactly: a tag of at most five bytes, a varint of at most ten,
// a length of at most five whose last byte is under 8, nothing past the end of the enclosing
// message, field number 0 and wire types 6 and 7 refused, groups closed by their own number.
class Walk {
public:
    Walk(const std::uint8_t* p, const std::uint8_t* end) : p_(p), end_(end) {}

    bool atEnd() const { return p_ == end_; }

    bool tag(std::uint32_t& out) {
        std::uint32_t value = 0;
        for (int i = 0; i < 5; ++i) {
            if (p_ == end_) return false;
            const std::uint32_t byte = *p_++;
            value += (byte & 0x7f) << (7 * i);
            if (byte < 0x80) {
                out = value;
                return true;
            }
        }
        return false;
    }

    bool varint() {
        for (int i = 0; i < 10; ++i) {
            if (p_ == end_) return false;
            if (*p_++ < 0x80) return true;
        }
        return false;
    }

    bool size(std::size_t& out) {
        std::uint32_t value = 0;
        for (int i = 0; i < 5; ++i) {
            if (p_ == end_) return false;
            const std::uint32_t byte = *p_++;
            if (i == 4 && byte >= 8) return false;
            value += (byte & 0x7f) << (7 * i);
            if (byte < 0x80) break;
        }
        if (value > static_cast<std::size_t>(end_ - p_)) return false;
        out = value;
        return true;
    }

    bool skip(std::size_t n) {
        if (n > static_cast<std::size_t>(end_ - p_)) return false;
        p_ += n;
        return true;
    }

    bool text(std::size_t& n) {
        if (!size(n)) return false;
        const char* start = reinterpret_cast<const char*>(p_);
        p_ += n;
        return google::protobuf::internal::IsStructurallyValidUTF8(start, static_cast<int>(n));
    }

    std::size_t offset(const std::uint8_t* start) const { return static_cast<std::size_t>(p_ - start); }

    Walk inner(std::size_t n) {
        Walk in(p_, p_ + n);
        p_ += n;
        return in;
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

bool fields(Walk& w, Within within, int depth, std::uint32_t groupTag, CallCheck& out, std::size_t& text);

bool unknown(Walk& w, std::uint32_t tag, int depth, CallCheck& out) {
    if ((tag >> 3) == 0) return false;
    std::size_t n = 0;
    switch (tag & 7) {
        case 0:
            return w.varint();
        case 1:
            return w.skip(8);
        case 2:
            return w.size(n) && w.skip(n);
        case 3: {
            if (depth - 1 < 0) return false;
            std::size_t ignored = 0;
            return fields(w, Within::Group, depth - 1, tag, out, ignored);
        }
        case 5:
            return w.skip(4);
        default:
            return false;
    }
}

// text: for a Value, the length of its text when its last value on the wire is one, else
// kNoText.
constexpr std::size_t kNoText = ~std::size_t{0};

bool fields(Walk& w, Within within, int depth, std::uint32_t groupTag, CallCheck& out, std::size_t& text) {
    while (!w.atEnd()) {
        std::uint32_t tag = 0;
        if (!w.tag(tag)) return false;
        std::size_t n = 0;
        if (within == Within::Call) {
            switch (tag) {
                case (1 << 3) | 0:  // view_id
                case (4 << 3) | 0:  // sender
                    if (!w.varint()) return false;
                    continue;
                case (2 << 3) | 2:  // method
                    if (!w.text(n)) return false;
                    out.methodSize = n;
                    continue;
                case (3 << 3) | 2: {  // args
                    if (!w.size(n) || depth - 1 < 0) return false;
                    Walk value = w.inner(n);
                    std::size_t argText = kNoText;
                    if (!fields(value, Within::Value, depth - 1, 0, out, argText)) return false;
                    ++out.args;
                    if (argText != kNoText) out.longestText = std::max(out.longestText, argText);
                    continue;
                }
                default:
                    break;
            }
        } else if (within == Within::Value) {
            switch (tag) {
                case (1 << 3) | 0:  // i
                case (4 << 3) | 0:  // b
                    if (!w.varint()) return false;
                    text = kNoText;
                    continue;
                case (2 << 3) | 5:  // f
                    if (!w.skip(4)) return false;
                    text = kNoText;
                    continue;
                case (3 << 3) | 2:  // s
                    if (!w.text(n)) return false;
                    text = n;
                    continue;
                default:
                    break;
            }
        }
        if (tag == 0) return false;
        if ((tag & 7) == 4) return within == Within::Group && tag == groupTag + 1;
        if (!unknown(w, tag, depth, out)) return false;
    }
    // A group must be closed before its message ends.
    return within != Within::Group;
}

}  // namespace

bool CallCheck::wholeCall(std::string_view body, std::string_view& call) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(body.data());
    Walk w(p, p + body.size());
    std::uint32_t tag = 0;
    std::size_t n = 0;
    if (!w.tag(tag) || tag != ((9 << 3) | 2) || !w.size(n)) return false;
    const std::size_t start = w.offset(p);
    if (start + n != body.size()) return false;
    call = body.substr(start);
    return true;
}

CallCheck CallCheck::of(std::string_view call) {
    CallCheck out;
    const auto* p = reinterpret_cast<const std::uint8_t*>(call.data());
    Walk w(p, p + call.size());
    std::size_t ignored = kNoText;
    out.wellFormed = fields(w, Within::Call, kCallDepth, 0, out, ignored);
    if (!out.wellFormed) out = CallCheck{};
    return out;
}

bool CallCheck::withinLimits() const {
    return wellFormed && methodSize > 0 && methodSize <= RoomLimits::kMaxMethod && args <= RoomLimits::kMaxArgs &&
           longestText <= RoomLimits::kMaxTextArg;
}

}  // namespace tvm::rooms
