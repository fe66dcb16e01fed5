// Sound lengths come from WAV headers; a wrong length makes a headless run report sounds that
// ended long ago (or never started) as playing.

#include <gtest/gtest.h>

#include <sstream>

#include "platform/audio/WavHeader.h"
#include "tests/platform/audio/SoundFolder.h"

using namespace tvm;

namespace {

using Bytes = std::vector<unsigned char>;

// Built from a range rather than a C string, so zero bytes inside the header do not cut it short.
std::optional<WavHeader> parse(const Bytes& b) {
    std::istringstream in(std::string(b.begin(), b.end()));
    return WavHeader::read(in);
}

// Inserts a chunk right after "WAVE" (offset 12), before the format chunk.
Bytes withChunkFirst(Bytes b, const char* tag, std::size_t size) {
    Bytes chunk(tag, tag + 4);
    for (int i = 0; i < 4; ++i) chunk.push_back(static_cast<unsigned char>(size >> (8 * i)));
    // Chunks are padded to an even length, but the size field leaves the pad byte out: size 7 is
    // followed by 8 bytes. A reader that trusts the field alone lands one byte early.
    chunk.insert(chunk.end(), size + (size & 1), 'x');
    b.insert(b.begin() + 12, chunk.begin(), chunk.end());
    return b;
}

Bytes withDataSize(Bytes b, std::uint32_t size) {
    // Offset 40 is the data size only in the plain layout of pcm16: 12 bytes of RIFF header, 24 of
    // format chunk, 4 of "data" tag.
    for (int i = 0; i < 4; ++i) b[40 + i] = static_cast<unsigned char>(size >> (8 * i));
    return b;
}

// 4000 samples at 8000 per second: 0.5 s in 8000 data bytes.
const Bytes kHalfSecond = SoundFolder::pcm16(std::vector<std::int16_t>(4000), 8000);

}  // namespace

TEST(WavHeader, ReadsLengthAndFormat) {
    struct Case {
        const char* what;
        Bytes bytes;
        double seconds;
    };
    // One second takes 16000 bytes, so a data size of 2000 gives 0.125 s. A size of 1000000 is cut
    // to the 8000 bytes present, and 0 is taken as unknown, so the rest of the file counts.
    const Case cases[] = {
        {"plain PCM", kHalfSecond, 0.5},
        {"odd-sized chunk before the format is skipped with its pad byte", withChunkFirst(kHalfSecond, "LIST", 7), 0.5},
        {"data size larger than the file is clamped", withDataSize(kHalfSecond, 1000000), 0.5},
        {"data size left unset by a streaming writer", withDataSize(kHalfSecond, 0), 0.5},
        {"data size shorter than the file is believed", withDataSize(kHalfSecond, 2000), 0.125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto h = parse(c.bytes);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->channels, 1);
        EXPECT_EQ(h->sampleRate, 8000u);
        EXPECT_EQ(h->bitsPerSample, 16);
        EXPECT_DOUBLE_EQ(h->durationSec(), c.seconds);
    }
}

TEST(WavHeader, RejectsWhatIsNotAWaveFile) {
    Bytes notRiff = kHalfSecond;
    notRiff[0] = 'X';
    Bytes notWave = kHalfSecond;
    notWave[8] = 'A';
    Bytes dataFirst = kHalfSecond;  // rename "fmt " so the data chunk comes with no format before it
    dataFirst[12] = 'j';
    // 28 bytes end halfway through the format chunk: 12 for RIFF, 8 for the chunk header and 8 of
    // its 16 bytes.
    const Bytes truncatedFormat(kHalfSecond.begin(), kHalfSecond.begin() + 28);
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"not RIFF", notRiff},
        {"RIFF but not WAVE", notWave},
        {"data before format", dataFirst},
        {"format chunk cut short", truncatedFormat},
        {"header only, no data chunk", Bytes(kHalfSecond.begin(), kHalfSecond.begin() + 36)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(parse(bytes));
    }
}

TEST(WavHeader, ReadsFilesAndReportsMissingOnes) {
    SoundFolder folder;
    const std::string path = folder.addSine("tone", 0.25, 22050);
    auto h = WavHeader::readFile(path);
    ASSERT_TRUE(h);
    // 0.25 s at 22050 is 5512.5 samples, rounded to 5513, so the file is about 0.00002 s too long
    // for an exact comparison.
    EXPECT_NEAR(h->durationSec(), 0.25, 1e-4);
    EXPECT_FALSE(WavHeader::readFile(folder.path() + "/sounds/none.wav"));
}
