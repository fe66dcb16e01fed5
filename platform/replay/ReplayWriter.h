#pragma once
// Writes a replay file as its game goes: the start first, then each event as it comes, so that
// the file can be finished at any moment, also from a signal handler after a crash.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Vec2.h"
#include "platform/replay/ReplayFile.h"

namespace tvm {

class ReplayWriter {
public:
    /// Starts the file with game's start: the build, scene, random numbers, clock, screen and
    /// settings (its events, frames and moments are not looked at).
    explicit ReplayWriter(const ReplayFile& game);

    /// Appends an event; events come in frame order.
    void add(const ReplayFile::Event& e);
    /// The whole file: the events so far, then the frames the game ran for and its moments.
    std::string finish(long frames, const std::vector<ReplayFile::Moment>& moments) const;
    /// Writes the whole file, without moments, to an open file descriptor with nothing but
    /// write(2): no allocation, no lock, as a signal handler may. False when a write failed.
    bool writeAfterCrash(int fd, long frames) const noexcept;
    /// Bytes written so far.
    std::size_t size() const { return body_.size(); }

    /// The CRC-32 of bytes, going on from `state` (start with kCrcStart; finish with ~state).
    static std::uint32_t crc(std::uint32_t state, const char* bytes, std::size_t n) noexcept;
    static constexpr std::uint32_t kCrcStart = 0xFFFFFFFFu;

private:
    void text(const std::string& s, std::size_t max = ReplayFile::kMaxText);
    void varint(std::uint64_t v);
    void signedVarint(std::int64_t v);
    void fixed(std::uint64_t v, int bytes);
    void position(Vec2 p, Vec2& last);

    std::string body_;
    std::uint32_t crc_ = kCrcStart;  // of body_
    long lastFrame_ = 0;
    Vec2 lastPosition_;
    Vec2 lastPress_;
    std::int64_t lastClockMs_ = 0;
};

}  // namespace tvm
