// The server's check of a relayed call on its bytes against the full parse: for every input, read
// both as a ClientMessage's body and as a call's bytes, the check must take the same frames as a
// whole call, accept and refuse the same, and find the same method size, argument count and
// longest text.

#include <google/protobuf/stubs/logging.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/rooms/rooms.pb.h"
#include "platform/rooms/RoomLimits.h"
#include "server/CallCheck.h"

namespace {

using namespace tvm::rooms;

void same(std::string_view body, std::string_view call) {
    const CallCheck check = CallCheck::of(call);
    wire::ClientMessage m;
    const bool parsed = m.ParseFromArray(body.data(), static_cast<int>(body.size()));
    if (parsed != check.wellFormed) std::abort();
    if (!parsed) return;
    if (m.kind_case() != wire::ClientMessage::kCall) std::abort();
    const wire::Call& c = m.call();
    std::size_t longest = 0;
    for (const wire::Value& v : c.args()) {
        if (v.has_s()) longest = std::max(longest, v.s().size());
    }
    if (check.methodSize != c.method().size() || check.args != static_cast<std::size_t>(c.args_size()) ||
        check.longestText != longest) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        // Texts cut from the input are often not UTF-8; protobuf's line about each is noise here.
        google::protobuf::SetLogHandler(nullptr);
        return true;
    }();
    (void)quiet;
    if (size > RoomLimits::kMaxFrame) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The input as a frame's body: when the check takes it for a whole call, the parse must agree.
    if (std::string_view call; CallCheck::wholeCall(input, call)) same(input, call);
    // The input as a call's bytes, behind the call field's tag and length.
    std::string body(1, static_cast<char>((9 << 3) | 2));
    std::size_t n = size;
    do {
        body += static_cast<char>((n & 0x7f) | (n > 0x7f ? 0x80 : 0));
        n >>= 7;
    } while (n != 0);
    body += input;
    same(body, std::string_view(body).substr(body.size() - size));
    return 0;
}
