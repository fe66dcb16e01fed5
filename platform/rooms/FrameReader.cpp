/*
 * Keeps received bytes in one buffer where start_ to end_ marks what is not yet handed out.
 * prepare() makes room after end_, commit() moves end_ on, and next() reads a length, then moves
 * start_ past the frame without copying it. The writing half builds the same four-byte prefix.
 */
#include "platform/rooms/FrameReader.h"

#include <cstring>

namespace tvm::rooms {

namespace {
constexpr std::size_t kHeader = 4;
// Buffers above this are given back once drained, so an idle connection stays small.
constexpr std::size_t kKeepCapacity = 2048;
}  // namespace

std::uint8_t* FrameReader::prepare(std::size_t n) {
    if (start_ == end_) {
        start_ = end_ = 0;
        // With capacity 9000 and n = 2048 the drained buffer is freed; a larger n keeps it, as the
        // space is needed at once.
        if (buf_.capacity() > kKeepCapacity && n <= kKeepCapacity) {
            std::vector<std::uint8_t>().swap(buf_);
        }
    }
    if (buf_.size() - end_ < n) {
        if (start_ > 0) {
            std::memmove(buf_.data(), buf_.data() + start_, end_ - start_);
            end_ -= start_;
            start_ = 0;
        }
        if (buf_.size() - end_ < n) buf_.resize(end_ + n);
    }
    return buf_.data() + end_;
}

void FrameReader::append(const void* data, std::size_t n) {
    if (n == 0) return;
    std::memcpy(prepare(n), data, n);
    commit(n);
}

FrameReader::Status FrameReader::next(std::string_view& body) {
    const std::size_t have = end_ - start_;
    if (have < kHeader) return Status::NeedMore;
    const std::uint8_t* p = buf_.data() + start_;
    const std::uint32_t n = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    if (n > maxFrame_) return Status::TooLong;
    // Nothing is consumed until the whole body is there, so the prefix is parsed again next time:
    // 10 bytes with n = 8 leave 6 of 8, NeedMore.
    if (have - kHeader < n) return Status::NeedMore;
    body = std::string_view(reinterpret_cast<const char*>(p + kHeader), n);
    start_ += kHeader + n;
    return Status::Frame;
}

void writeFrameHeader(std::uint8_t* out4, std::uint32_t n) {
    out4[0] = static_cast<std::uint8_t>(n >> 24);
    out4[1] = static_cast<std::uint8_t>(n >> 16);
    out4[2] = static_cast<std::uint8_t>(n >> 8);
    out4[3] = static_cast<std::uint8_t>(n);
}

void appendFrame(std::string& out, std::string_view body) {
    std::uint8_t h[kHeader];
    writeFrameHeader(h, static_cast<std::uint32_t>(body.size()));
    out.append(reinterpret_cast<const char*>(h), kHeader);
    out.append(body);
}

}  // namespace tvm::rooms
