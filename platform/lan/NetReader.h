#pragma once
// Reads the values of a local-network message from bytes a peer sent. Nothing is read past the
// end: a value that would run past it, a packed integer with an unknown first byte or a text
// longer than a sender may send marks the reader failed, and every later read returns a zero
// value. A caller reads all of a message's values, then checks finished() before using any.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tvm {

class NetReader {
public:
    /// Reads from bytes the caller keeps alive while reading.
    explicit NetReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    /// A packed unsigned 32-bit integer (see NetWriter::packedUInt32).
    std::uint32_t packedUInt32();
    /// An int sent as the packed form of its 32-bit pattern.
    std::int32_t packedInt32();
    /// A little-endian IEEE single.
    float single();
    /// A 16-bit-counted UTF-8 text (an absent one reads as empty).
    std::string text();
    /// A one-byte flag: any value other than 0 is true.
    bool flag();
    /// A little-endian 16-bit value.
    std::uint16_t uint16();

    /// Whether every read so far found its bytes.
    bool ok() const { return !failed_; }
    /// Whether every byte has been read.
    bool atEnd() const { return pos_ == bytes_.size(); }
    /// Whether every read succeeded and consumed the bytes exactly: the message was well formed.
    bool finished() const { return ok() && atEnd(); }
    /// Bytes not read yet.
    std::size_t remaining() const { return failed_ ? 0 : bytes_.size() - pos_; }
    /// The bytes not read yet.
    std::span<const std::uint8_t> rest() const {
        return failed_ ? bytes_.subspan(bytes_.size()) : bytes_.subspan(pos_);
    }

private:
    bool need(std::size_t n);
    std::uint8_t byte() { return bytes_[pos_++]; }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

}  // namespace tvm
