/*
 * Decodes values by first reserving their bytes with need(), then taking them through byte(),
 * which moves the shared position without a check of its own. A refusal leaves the position where
 * it was and is never cleared.
 */
#include "platform/lan/NetReader.h"

#include <bit>

#include "platform/lan/NetWriter.h"

namespace tvm {

bool NetReader::need(std::size_t n) {
    // The position never passes the end, so this subtraction cannot wrap, whereas adding n to the
    // position could.
    if (failed_ || bytes_.size() - pos_ < n) {
        failed_ = true;
        return false;
    }
    return true;
}

std::uint32_t NetReader::packedUInt32() {
    if (!need(1)) return 0;
    const std::uint32_t first = byte();
    if (first <= 240) return first;
    if (first <= 248) {
        if (!need(1)) return 0;
        // Bytes 243 and 248 give 240 + 256 * 2 + 248 = 1000.
        return 240 + 256 * (first - 241) + byte();
    }
    if (first == 249) {
        if (!need(2)) return 0;
        // Read in its own statement because C++ does not fix the order in which two byte() calls
        // within one sum run.
        const std::uint32_t high = byte();
        return 2288 + 256 * high + byte();
    }
    const int count = first == 250 ? 3 : first == 251 ? 4 : 0;
    if (count == 0) {  // 252 and above carry wider values than a 32-bit field can hold
        failed_ = true;
        return 0;
    }
    if (!need(std::size_t(count))) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < count; ++i) v |= std::uint32_t(byte()) << (8 * i);
    return v;
}

std::int32_t NetReader::packedInt32() { return std::bit_cast<std::int32_t>(packedUInt32()); }

float NetReader::single() {
    if (!need(4)) return 0;
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= std::uint32_t(byte()) << (8 * i);
    return std::bit_cast<float>(bits);
}

std::string NetReader::text() {
    const std::uint16_t count = uint16();
    // Marking the failure first makes need() refuse, even if all the bytes are present.
    if (count > NetWriter::kMaxTextBytes) failed_ = true;
    if (!need(count)) return {};
    std::string out(reinterpret_cast<const char*>(bytes_.data() + pos_), count);
    pos_ += count;
    return out;
}

bool NetReader::flag() {
    if (!need(1)) return false;
    return byte() != 0;
}

std::uint16_t NetReader::uint16() {
    if (!need(2)) return 0;
    const std::uint16_t low = byte();
    return std::uint16_t(low | (std::uint16_t(byte()) << 8));
}

}  // namespace tvm
