#pragma once
// Text from a peer (names, room names, chat lines, a server's messages) made safe for one log
// line: control characters, line breaks, terminal escapes and broken UTF-8 are written as \xNN,
// so what a peer sends can never end a line, forge another or drive the operator's terminal.

#include <string>
#include <string_view>

namespace tvm::rooms {

struct LogText {
    /// The text in double quotes, with quotes, backslashes and anything unprintable escaped.
    static std::string quoted(std::string_view text);
};

}  // namespace tvm::rooms
