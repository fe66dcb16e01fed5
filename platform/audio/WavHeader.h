#pragma once
// The format and length of a RIFF/WAVE file, read from its chunks without loading the samples.

#include <cstdint>
#include <istream>
#include <optional>
#include <string>

namespace tvm {

class WavHeader {
public:
    std::uint16_t format = 0;  // 1: integer PCM
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;  // bytes of sound per second
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint64_t dataBytes = 0;  // clamped to what the file really holds

    /// Reads the header from the start of a stream; nullopt when it is not a WAVE file with a
    /// format chunk before its data chunk.
    static std::optional<WavHeader> read(std::istream& in);
    /// Reads the header of a file; nullopt when it cannot be opened or is not a WAVE file.
    static std::optional<WavHeader> readFile(const std::string& path);

    /// Seconds of sound; 0 when the byte rate is unknown.
    double durationSec() const { return byteRate ? double(dataBytes) / double(byteRate) : 0.0; }
};

}  // namespace tvm
