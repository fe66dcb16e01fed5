#pragma once
// Writes the values of a local-network message in their wire form: packed unsigned 32-bit
// integers, ints as the packed form of their two's-complement pattern, little-endian IEEE
// singles, 16-bit-counted UTF-8 texts and one-byte flags.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tvm {

class NetWriter {
public:
    /// The longest text that can be sent, in UTF-8 bytes.
    static constexpr std::size_t kMaxTextBytes = 32767;

    /// Appends v in 1 to 5 bytes: up to 240 as itself; up to 2287 as 241 + (v - 240) / 256 and
    /// (v - 240) % 256; up to 67823 as 249 and v - 2288 high byte first; up to 16777215 as 250 and
    /// three bytes, otherwise 251 and four bytes, little-endian.
    void packedUInt32(std::uint32_t v);
    /// Appends an int as the packed form of its 32-bit pattern (-1 takes five bytes).
    void packedInt32(std::int32_t v);
    /// Appends four bytes, IEEE single precision, little-endian.
    void single(float v);
    /// Appends a 16-bit little-endian byte count and the bytes; false (nothing written) when the
    /// text has more than kMaxTextBytes bytes.
    bool text(std::string_view utf8);
    /// Appends an absent text: a count of 0.
    void absentText();
    /// Appends one byte, 1 or 0.
    void flag(bool on);
    /// Appends a 16-bit value, little-endian.
    void uint16(std::uint16_t v);

    /// The bytes written so far.
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    /// Hands the bytes over and starts empty.
    std::vector<std::uint8_t> take();

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace tvm
