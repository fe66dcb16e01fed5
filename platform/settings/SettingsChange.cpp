/*
 * Applies recorded changes to a map of values. applyTo() handles one change according to its kind,
 * judging it by what the map holds at that moment. applyAll() runs a list on a copy, which
 * replaces the caller's map only when no change was refused.
 */
#include "platform/settings/SettingsChange.h"

#include <algorithm>

#include "platform/settings/SettingsStore.h"

namespace tvm {

bool SettingsChange::applyTo(Values& values) const {
    auto held = [&]() -> std::int32_t {
        auto it = values.find(key);
        return it == values.end() ? 0 : it->second;
    };
    auto store = [&](std::int64_t v) { values.insert_or_assign(key, static_cast<std::int32_t>(v)); };
    switch (kind) {
        case Kind::Set:
            store(value);
            return true;
        case Kind::Add:
            store(SettingsStore::saturatingSum(held(), value));
            return true;
        case Kind::Raise: {
            // Looks the key up itself because held() gives 0 for an absent key: raising an absent
            // key to -3 must store -3.
            auto it = values.find(key);
            if (it == values.end() || it->second < value) store(value);
            return true;
        }
        case Kind::IfAbsent:
            values.try_emplace(key, static_cast<std::int32_t>(value));
            return true;
        case Kind::Spend: {
            const std::int32_t current = held();
            // A negative amount would add to the balance, so it is refused.
            if (value < 0 || current < value) return false;
            store(current - value);
            return true;
        }
        case Kind::Replace:
            if (held() != expected) return false;
            store(value);
            return true;
        case Kind::KeepOnly:
            for (auto it = values.begin(); it != values.end();)
                it = std::find(keys.begin(), keys.end(), it->first) == keys.end() ? values.erase(it) : std::next(it);
            return true;
        case Kind::Clear:
            values.clear();
            return true;
    }
    return false;
}

bool SettingsChange::applyAll(Values& values, const std::vector<SettingsChange>& changes) {
    Values next = values;
    // Later changes see earlier ones: on an empty map, Add 5 then Spend 5 passes, the reverse is
    // refused.
    for (const SettingsChange& c : changes)
        if (!c.applyTo(next)) return false;
    values = std::move(next);
    return true;
}

}  // namespace tvm
