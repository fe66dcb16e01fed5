/*
 * Walks the chunks of a RIFF/WAVE stream to learn its format and the size of its sound data.
 * read() checks the 12-byte opening, then goes from chunk to chunk, keeping the format fields
 * until the data chunk completes the result. Chunks are skipped and the data measured by seeking,
 * so the stream must be seekable.
 */
#include "platform/audio/WavHeader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

namespace tvm {
namespace {

// WAVE fields are little-endian whatever the machine.
std::uint32_t le32(const unsigned char* p) {
    // The bytes 44 AC 00 00 (hex) give 0xAC44, which is 44100.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

// A short read counts as failure, which is also how the chunk loop in read() ends at the end of
// the stream.
bool readBytes(std::istream& in, unsigned char* out, std::size_t n) {
    in.read(reinterpret_cast<char*>(out), std::streamsize(n));
    return std::size_t(in.gcount()) == n;
}

}  // namespace

std::optional<WavHeader> WavHeader::read(std::istream& in) {
    std::array<unsigned char, 12> riff{};
    if (!readBytes(in, riff.data(), riff.size())) return std::nullopt;
    if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) return std::nullopt;

    WavHeader h;
    bool haveFormat = false;
    std::array<unsigned char, 8> chunk{};
    while (readBytes(in, chunk.data(), chunk.size())) {
        const std::uint32_t size = le32(chunk.data() + 4);
        if (std::memcmp(chunk.data(), "fmt ", 4) == 0) {
            // Also keeps the unsigned size - 16 below from wrapping round to a huge skip.
            if (size < 16) return std::nullopt;
            std::array<unsigned char, 16> f{};
            if (!readBytes(in, f.data(), f.size())) return std::nullopt;
            h.format = le16(f.data());
            h.channels = le16(f.data() + 2);
            h.sampleRate = le32(f.data() + 4);
            h.byteRate = le32(f.data() + 8);
            h.blockAlign = le16(f.data() + 12);
            h.bitsPerSample = le16(f.data() + 14);
            haveFormat = true;
            // Skips any extra format bytes plus the pad byte that follows an odd-sized chunk: a
            // size of 18 skips 2 bytes, and 17 skips 1 + 1.
            in.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
            if (!haveFormat) return std::nullopt;
            // Writers that stream often leave the size unset (0 or all ones): trust the file's end.
            const std::streampos start = in.tellg();
            // The position is not restored, as read() returns without looking at later chunks.
            in.seekg(0, std::ios::end);
            const std::streampos end = in.tellg();
            if (start < 0 || end < start) return std::nullopt;
            // A stated size of 1000 with 600 bytes left gives 600, and all ones gives whatever is
            // left. A size of 0 would win the minimum, so the next line handles it separately.
            h.dataBytes = std::min<std::uint64_t>(size, std::uint64_t(end - start));
            if (size == 0) h.dataBytes = std::uint64_t(end - start);
            return h;
        } else {
            // Unknown chunks are passed over with their pad byte, so they may stand before or
            // between the two that matter.
            in.seekg(std::streamoff(size) + (size & 1), std::ios::cur);
        }
        if (!in) return std::nullopt;
    }
    // The chunks ran out before any data chunk came.
    return std::nullopt;
}

std::optional<WavHeader> WavHeader::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return read(in);
}

}  // namespace tvm
