#pragma once
// A temporary asset folder with a sounds/ subfolder of generated WAV files, removed with its files.

#include <cstdint>
#include <string>
#include <vector>

namespace tvm {

class SoundFolder {
public:
    SoundFolder();
    ~SoundFolder();
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;

    /// The asset folder (holding sounds/).
    const std::string& path() const { return path_; }
    /// Writes sounds/<name>.wav: a 16-bit mono sine tone of that many seconds; returns its path.
    std::string addSine(const std::string& name, double seconds, std::uint32_t sampleRate = 22050);
    /// Writes sounds/<name>.wav with exactly these bytes; returns its path.
    std::string addFile(const std::string& name, const std::vector<unsigned char>& bytes);

    /// The bytes of a 16-bit mono PCM WAV file holding these samples.
    static std::vector<unsigned char> pcm16(const std::vector<std::int16_t>& samples, std::uint32_t sampleRate);

private:
    std::string path_;
};

}  // namespace tvm
