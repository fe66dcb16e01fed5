#pragma once
// One change to the settings, said as what it is, so that it can be applied again to values that
// moved meanwhile (another process sharing the file changed them).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tvm {

/// A change to the settings and the rule that applies it to a set of values.
struct SettingsChange {
    using Values = std::map<std::string, std::int32_t, std::less<>>;

    enum class Kind {
        Set,       ///< key = value
        Add,       ///< key += delta, stopping at the 32-bit limits
        Raise,     ///< key = max(key, value)
        IfAbsent,  ///< key = value when key is absent
        Spend,     ///< key -= value when key holds at least value; refused otherwise
        Replace,   ///< key = value when key holds expected (absent as 0); refused otherwise
        KeepOnly,  ///< removes every key not in keys
        Clear,     ///< removes every key
    };

    Kind kind = Kind::Set;
    std::string key;
    std::int64_t value = 0;  // the value, the delta or the amount
    std::int32_t expected = 0;
    std::vector<std::string> keys;

    /// Applies the change to values; false, leaving them as they were, when the change is refused.
    bool applyTo(Values& values) const;
    /// Applies every change in order to values; when one is refused, none is, and false comes back.
    static bool applyAll(Values& values, const std::vector<SettingsChange>& changes);
};

}  // namespace tvm
