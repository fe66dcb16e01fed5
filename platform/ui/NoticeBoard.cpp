/*
 * Keeps a short list of timed notices: posting appends, advancing ages and removes them, and the
 * snapshot lists what remains.
 */
#include "platform/ui/NoticeBoard.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace tvm {

void NoticeBoard::post(std::string text, double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) seconds = kDefaultSeconds;
    Log::info("Notice: " + text);
    std::string detail;
    // Splits at the first newline only: "Saved\na\nb" gives "Saved" and detail "a\nb". The detail
    // is copied before the resize cuts it off.
    if (const auto nl = text.find('\n'); nl != std::string::npos) {
        detail = text.substr(nl + 1);
        text.resize(nl);
    }
    notices_.push_back({std::move(text), seconds, std::move(detail)});
    // Each post adds one notice, so removing the front one is enough to restore the limit.
    if (notices_.size() > kMaxNotices) notices_.erase(notices_.begin());
}

void NoticeBoard::advance(double dtSec) {
    if (!std::isfinite(dtSec) || dtSec <= 0) return;
    for (Notice& n : notices_) n.secondsLeft -= dtSec;
    std::erase_if(notices_, [](const Notice& n) { return n.secondsLeft <= 0; });
}

void NoticeBoard::describe(nlohmann::json& out) const {
    out = nlohmann::json::array();
    for (const Notice& n : notices_)
        out.push_back({{"text", n.text}, {"detail", n.detail}, {"secondsLeft", n.secondsLeft}});
}

}  // namespace tvm
