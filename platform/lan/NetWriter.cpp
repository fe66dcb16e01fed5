/*
 * Appends each value to one byte vector, which grows until take() empties it. The forms carry no
 * type marks, so a reader must ask for the same values in the same order.
 */
#include "platform/lan/NetWriter.h"

#include <bit>
#include <utility>

namespace tvm {

void NetWriter::packedUInt32(std::uint32_t v) {
    // The mask keeps the low byte, so callers pass shifted values as they are.
    auto put = [this](std::uint32_t b) { bytes_.push_back(std::uint8_t(b & 0xFF)); };
    if (v <= 240) {
        put(v);
    } else if (v <= 2287) {
        put(241 + (v - 240) / 256);
        put((v - 240) % 256);
    } else if (v <= 67823) {
        // For 5000 the rest is 2712, sent as 249, 10, 152.
        put(249);
        put((v - 2288) / 256);
        put((v - 2288) % 256);
    } else if (v <= 16777215) {
        put(250);
        put(v);
        put(v >> 8);
        put(v >> 16);
    } else {
        put(251);
        put(v);
        put(v >> 8);
        put(v >> 16);
        put(v >> 24);
    }
}

void NetWriter::packedInt32(std::int32_t v) { packedUInt32(std::uint32_t(v)); }

void NetWriter::single(float v) {
    const auto bits = std::bit_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(std::uint8_t((bits >> shift) & 0xFF));
}

bool NetWriter::text(std::string_view utf8) {
    // The limit fits in 16 bits, so the count's cast below cannot cut it short.
    if (utf8.size() > kMaxTextBytes) return false;
    uint16(std::uint16_t(utf8.size()));
    bytes_.insert(bytes_.end(), utf8.begin(), utf8.end());
    return true;
}

void NetWriter::absentText() { uint16(0); }

void NetWriter::flag(bool on) { bytes_.push_back(on ? 1 : 0); }

void NetWriter::uint16(std::uint16_t v) {
    bytes_.push_back(std::uint8_t(v & 0xFF));
    bytes_.push_back(std::uint8_t(v >> 8));
}

std::vector<std::uint8_t> NetWriter::take() { return std::exchange(bytes_, {}); }

}  // namespace tvm
