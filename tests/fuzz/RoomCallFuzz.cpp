// Feeds arbitrary lists of call values to the online duel's reader of every message the room
// service carries: the input is the method's row (first byte) and then the values, each a kind
// byte (0 a whole number, 1 a real, 2 a text, 3 a flag) and its bytes. A reader must take only a
// list of exactly the row's kinds, and what it takes must give back the same list.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "online/RoomCallArguments.h"

namespace {

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    bool more() const { return pos < size; }
    std::uint8_t byte() { return pos < size ? data[pos++] : 0; }
    std::uint32_t word() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(byte()) << (8 * i);
        return v;
    }
};

std::vector<tvm::rooms::CallArg> values(Input& in) {
    std::vector<tvm::rooms::CallArg> out;
    while (in.more() && out.size() < 16) {
        switch (in.byte() % 4) {
            case 0:
                out.emplace_back(std::int32_t(in.word()));
                break;
            case 1: {
                const std::uint32_t bits = in.word();
                float f;
                std::memcpy(&f, &bits, sizeof f);
                out.emplace_back(f);
                break;
            }
            case 2: {
                std::string s;
                for (std::uint8_t n = in.byte(); n > 0 && in.more(); --n) s.push_back(char(in.byte()));
                out.emplace_back(std::move(s));
                break;
            }
            default:
                out.emplace_back(bool(in.byte() & 1));
        }
    }
    return out;
}

// The same kinds and the same values, bit for bit (a real that is no number is still itself).
bool sameList(const std::vector<tvm::rooms::CallArg>& a, const std::vector<tvm::rooms::CallArg>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].index() != b[i].index()) return false;
        if (const float* f = std::get_if<float>(&a[i])) {
            if (std::memcmp(f, &std::get<float>(b[i]), sizeof *f) != 0) return false;
        } else if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in{data, size};
    const std::uint8_t pick = in.byte();
    const std::vector<tvm::rooms::CallArg> args = values(in);
    std::size_t index = 0;
    tvm::DuelMessages::forEach([&](const auto& row) {
        if (!row.onRooms() || index++ % 16 != pick % 16) return;
        const auto v = tvm::RoomCallArguments::take(row, row.roomMethod, args);
        if (v && !sameList(tvm::RoomCallArguments::of(*v), args)) std::abort();
    });
    return 0;
}
