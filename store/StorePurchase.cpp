#include "store/StorePurchase.h"

#include "platform/settings/SettingsStore.h"

namespace tvm {

bool StorePurchase::buy(SettingsStore& store, std::int32_t price, const std::function<bool()>& allowed,
                        const std::function<void()>& grant) {
    bool ranGrant = false;
    std::int32_t left = 0;
    store.transaction([&] {
        // Read inside the transaction, so the check and the writes see the same state.
        const std::int32_t coins = store.read("myCoin");
        if (price < 0 || !spendable(coins) || coins < price || !allowed()) return;
        // Spent, not written as a balance: a game in another window may have earned coins meanwhile.
        if (!store.spend("myCoin", price)) return;
        grant();
        left = coins - price;
        ranGrant = true;
    });
    // A store that dropped the transaction on a refused write reads as it was before.
    return ranGrant && store.read("myCoin") == left && store.exists("myCoin");
}

}  // namespace tvm
