#pragma once
// Splits a received byte stream into frames: a 4-byte big-endian length, then that many bytes.
// The length is checked against the limit before any room is made for the frame, so a peer cannot
// make us allocate more than the limit plus one read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvm::rooms {

class FrameReader {
public:
    enum class Status { Frame, NeedMore, TooLong };

    /// maxFrame: the largest frame body accepted, in bytes.
    explicit FrameReader(std::uint32_t maxFrame) : maxFrame_(maxFrame) {}

    /// Room for at least n more received bytes; fill it, then commit() what arrived.
    std::uint8_t* prepare(std::size_t n);
    /// Counts n bytes written into the room given by prepare().
    void commit(std::size_t n) { end_ += n; }
    /// Appends received bytes (prepare + copy + commit).
    void append(const void* data, std::size_t n);

    /// The next whole frame's body, valid until the next call on this reader.
    Status next(std::string_view& body);

    /// Bytes received and not yet returned as frames.
    std::size_t buffered() const { return end_ - start_; }
    /// Bytes reserved by the buffer (for the memory budget per connection).
    std::size_t capacity() const { return buf_.capacity(); }

private:
    std::uint32_t maxFrame_;
    std::vector<std::uint8_t> buf_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};

/// Appends one frame holding body to out.
void appendFrame(std::string& out, std::string_view body);
/// The length prefix of a frame of n bytes.
void writeFrameHeader(std::uint8_t* out4, std::uint32_t n);

}  // namespace tvm::rooms
