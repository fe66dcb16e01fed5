#pragma once
// Short notices (toasts) shown over everything for a few seconds, e.g. where a shared file was
// saved. A platform service: anything may post; the interface system counts the time down and
// draws them in the board's style, where they cover no shown button. A notice's first line is its
// message; any further lines are small print under it (a file's path, say).

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/Color.h"

namespace tvm {

class NoticeBoard {
public:
    /// One notice showing and the frame time it has left.
    struct Notice {
        std::string text;
        double secondsLeft = 0;
        /// The small print: the lines after the first, or empty.
        std::string detail;
    };
    /// How notices look: a panel with a border, the message and the small print.
    struct Style {
        Color panel{0.08f, 0.08f, 0.1f, 0.85f};
        Color border{0, 0, 0, 0};
        Color text{1, 1, 1, 1};
        Color detail{0.85f, 0.85f, 0.85f, 1};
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
    /// The look of the notices.
    const Style& style() const { return style_; }
    /// Gives the notices the game's look.
    void setStyle(const Style& style) { style_ = style; }
    /// Drops every notice.
    void clear() { notices_.clear(); }
    /// Writes the notices showing as [{"text", "secondsLeft"}], oldest first.
    void describe(nlohmann::json& out) const;

private:
    std::vector<Notice> notices_;
    Style style_;
};

}  // namespace tvm
