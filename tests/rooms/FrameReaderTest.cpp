// Splitting a byte stream into frames: whatever way the bytes arrive, and at the limit.

#include <gtest/gtest.h>

#include "platform/rooms/FrameReader.h"

namespace tvm::rooms {
namespace {

std::string frames(const std::vector<std::string>& bodies) {
    std::string out;
    for (const auto& b : bodies) appendFrame(out, b);
    return out;
}

TEST(FrameReader, GivesTheSameFramesHoweverTheBytesArrive) {
    // The empty body is a frame of only a header, and 300 needs two length bytes. With four 4-byte
    // headers the stream is 16 + 305 = 321 bytes.
    const std::vector<std::string> bodies{"a", "", std::string(300, 'x'), "last"};
    const std::string stream = frames(bodies);
    // Sizes 1 and 3 split the header, 4 ends right after the first one, 5 ends right after the
    // first frame, and the full size delivers all the frames in one append.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{4}, std::size_t{5}, std::size_t{64}, stream.size()}) {
        FrameReader reader(4096);
        std::vector<std::string> got;
        for (std::size_t i = 0; i < stream.size(); i += chunk) {
            reader.append(stream.data() + i, std::min(chunk, stream.size() - i));
            reader.append(stream.data(), 0);  // an empty read changes nothing
            std::string_view body;
            while (reader.next(body) == FrameReader::Status::Frame) got.emplace_back(body);
        }
        EXPECT_EQ(got, bodies) << "chunks of " << chunk;
        EXPECT_EQ(reader.buffered(), 0u);
    }
}

TEST(FrameReader, RefusesAFrameOverTheLimitFromItsHeaderAlone) {
    struct Case {
        std::uint32_t announced;
        FrameReader::Status status;
    };
    // A length equal to the limit is still accepted and waits for its body; one more is refused.
    // The largest 32-bit value catches sums that wrap: adding the 4 header bytes in 32 bits would
    // give 3.
    for (const Case& k : {Case{16, FrameReader::Status::NeedMore}, Case{17, FrameReader::Status::TooLong},
                          Case{0xffffffffu, FrameReader::Status::TooLong}}) {
        FrameReader reader(16);
        std::uint8_t header[4];
        writeFrameHeader(header, k.announced);
        reader.append(header, 4);
        std::string_view body;
        EXPECT_EQ(reader.next(body), k.status) << k.announced;
        EXPECT_LT(reader.capacity(), 4096u) << "nothing is allocated for an announced frame";
    }
}

}  // namespace
}  // namespace tvm::rooms
