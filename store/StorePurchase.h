#pragma once
// What every store purchase shares: the balance it may spend and the single settings transaction
// that hands over the item and takes the coins together.

#include <cstdint>
#include <functional>

namespace tvm {

class SettingsStore;

class StorePurchase {
public:
    /// More coins than any amount of play can earn: a balance above it comes from a damaged store.
    static constexpr std::int32_t kMostCoinsEarnable = 1'000'000'000;

    /// Whether a stored balance is one the stores may spend from: 0 up to kMostCoinsEarnable.
    static bool spendable(std::int32_t coins) { return coins >= 0 && coins <= kMostCoinsEarnable; }

    /// In one settings transaction: reads "myCoin", and when the balance is spendable, covers
    /// price and allowed() holds, spends price and runs grant(), which should change what it hands
    /// over with SettingsStore::replace() (so that an item another window bought first is not
    /// bought twice). So after a crash
    /// or a refused write either the item and the charge are both stored or neither is. Returns
    /// whether the purchase is in the store afterwards (false when it was refused, or dropped by a
    /// write that failed).
    static bool buy(SettingsStore& store, std::int32_t price, const std::function<bool()>& allowed,
                    const std::function<void()>& grant);
};

}  // namespace tvm
