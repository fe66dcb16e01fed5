// Feeds arbitrary bytes to the replay reader, as they are and with a check sum that holds (so
// that they reach its checks of every field). It must never read out of bounds or allocate
// beyond what the bytes can hold, and a replay it accepts must write back to one it reads the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    for (const std::string& input : {bytes, tvm::ReplayFile::sealed(bytes)}) {
        const auto file = tvm::ReplayFile::decode(input, why);
        if (!file) continue;
        const auto again = tvm::ReplayFile::decode(file->encode(), why);
        if (!again || !(*again == *file)) std::abort();
    }
    return 0;
}
