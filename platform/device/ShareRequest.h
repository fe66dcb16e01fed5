#pragma once
// What the game hands to the system's share sheet.

#include <string>

namespace tvm {

struct ShareRequest {
    std::string imagePath;  // the picture to attach
    std::string subject;
    std::string text;
    std::string clipPath = {};  // a moving picture of the game to go beside it; empty: none
    bool operator==(const ShareRequest&) const = default;
};

}  // namespace tvm
