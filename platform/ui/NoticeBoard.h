#pragma once
// Short notices (toasts) shown over everything for a few seconds, e.g. where a shared file was
// saved. A platform service: anything may post; the interface system counts the time down and
// draws them.

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace tvm {

class NoticeBoard {
public:
    /// One notice showing and the frame time it has left.
    struct Notice {
        std::string text;
        double secondsLeft = 0;
    };

    /// How long a notice stays when no (or no sensible) duration is given.
    static constexpr double kDefaultSeconds = 3.0;
    /// Most notices shown at once; posting another drops the oldest.
    static constexpr std::size_t kMaxNotices = 4;

    /// Shows a notice for `seconds` of frame time (logged as well).
    void post(std::string text, double seconds = kDefaultSeconds);
    /// Counts the notices down by dtSec and drops the expired ones.
    void advance(double dtSec);
    /// The notices showing, oldest first.
    const std::vector<Notice>& current() const { return notices_; }
    /// Drops every notice.
    void clear() { notices_.clear(); }
    /// Writes the notices showing as [{"text", "secondsLeft"}], oldest first.
    void describe(nlohmann::json& out) const;

private:
    std::vector<Notice> notices_;
};

}  // namespace tvm
