/*
 * Creates a uniquely named temporary folder and fills its sounds/ subfolder with WAV files built
 * byte by byte, so that tests need no stored assets. A tone is computed as samples, wrapped in a
 * header and written out as a file; raw bytes go straight to the last step, which allows broken
 * files. The folder lives as long as its object.
 */
#include "tests/platform/audio/SoundFolder.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tvm {
namespace {

// Shifting puts the lowest byte first on any machine, as WAV requires: 8036 becomes 64 1F 00 00 in
// hex.
void put32(std::vector<unsigned char>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put16(std::vector<unsigned char>& b, std::uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
// Takes exactly four characters, hence the trailing space in "fmt ".
void putTag(std::vector<unsigned char>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(tag[i]));
}

}  // namespace

SoundFolder::SoundFolder() {
    // mkdtemp replaces the X characters in place, so it needs a writable string, which then holds
    // the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "tvm-audio-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
    std::filesystem::create_directories(path_ + "/sounds");
}

SoundFolder::~SoundFolder() {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::vector<unsigned char> SoundFolder::pcm16(const std::vector<std::int16_t>& samples, std::uint32_t sampleRate) {
    std::vector<unsigned char> b;
    const auto dataBytes = std::uint32_t(samples.size() * 2);
    putTag(b, "RIFF");
    // Counts what follows this field apart from the samples: 4 bytes for "WAVE", 24 for the format
    // chunk, 8 for the data chunk's header.
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);
    put16(b, 1);
    put32(b, sampleRate);
    put32(b, sampleRate * 2);
    put16(b, 2);
    put16(b, 16);
    putTag(b, "data");
    put32(b, dataBytes);
    for (std::int16_t s : samples) put16(b, static_cast<std::uint16_t>(s));
    return b;
}

std::string SoundFolder::addSine(const std::string& name, double seconds, std::uint32_t sampleRate) {
    std::vector<std::int16_t> samples(std::size_t(std::lround(seconds * sampleRate)));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(8000 * std::sin(2 * 3.14159265358979 * 440.0 * double(i) / sampleRate));
    return addFile(name, pcm16(samples, sampleRate));
}

std::string SoundFolder::addFile(const std::string& name, const std::vector<unsigned char>& bytes) {
    const std::string file = path_ + "/sounds/" + name + ".wav";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file;
}

}  // namespace tvm
