#pragma once
// What an arrow earns when it lands: the multi-kill bonus on the devils it killed in its flight,
// and the repeat bonus when two arrows in a row ended their kills on the same devil number. Also
// how a devil's number is read back from the name of its copy.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tvm {

class BonusRules {
public:
    /// One bonus payment: the amount shown on the counting coin, score points, coins and arrows.
    struct Bonus {
        std::string amountText;
        int points = 0;
        int coins = 0;
        int extraArrows = 0;
        friend bool operator==(const Bonus&, const Bonus&) = default;
    };

    /// The devil number of a copy's name: "devilN (copy)" is 13 characters for N of one digit and
    /// 14 for two. Any other length, a name not starting with "d", or no digits where the number
    /// belongs gives 0 (no devil).
    static int devilNumber(std::string_view copyName);
    /// Rule 1 on the last three devils killed by the landing arrow, newest first (0 = none).
    static std::optional<Bonus> multiKill(const std::array<int, 3>& devilInShot);
    /// Rule 2 on the kill history after the landing's shift: entries 0 and 1 the landing arrow's
    /// last devil, entry 2 the previous arrow's.
    static std::optional<Bonus> repeat(const std::array<int, 3>& consecShot);
    /// a + b, held at the 32-bit limits instead of wrapping round (the score label).
    static int saturatingAdd(int a, int b);
};

}  // namespace tvm
