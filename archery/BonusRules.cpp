/*
 * Maps copy names to devil numbers and kill histories to fixed payments, without keeping any
 * state. Zero stands for "no devil" throughout, so the rules check for positive entries before
 * comparing them.
 */
#include "archery/BonusRules.h"

#include <climits>
#include <cstdint>

namespace tvm {
namespace {

int digit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

const BonusRules::Bonus kSmallMultiKill{"10", 500, 10, 2};
const BonusRules::Bonus kLargeMultiKill{"100", 5000, 100, 20};

}  // namespace

// "devil7 (copy)" has 13 characters and its digit at index 5; "devil24 (copy)" has 14 and gives 2
// * 10 + 4 = 24. Only the first letter, the length and the digit positions are checked, so
// changing the copy suffix or the prefix breaks the reading.
int BonusRules::devilNumber(std::string_view copyName) {
    if (copyName.empty() || copyName.front() != 'd') return 0;
    if (copyName.size() == 13) return digit(copyName[5]) < 0 ? 0 : digit(copyName[5]);
    if (copyName.size() == 14) {
        const int tens = digit(copyName[5]), ones = digit(copyName[6]);
        return tens < 0 || ones < 0 ? 0 : tens * 10 + ones;
    }
    return 0;
}

// {7, 3, 0} pays the small bonus and {7, 3, 5} the large one. Two equal newest kills, as in {7, 7,
// 0}, pay the large one even without a third. A single kill, {7, 0, 0}, pays nothing.
std::optional<BonusRules::Bonus> BonusRules::multiKill(const std::array<int, 3>& d) {
    if (d[0] > 0 && d[1] > 0 && d[0] != d[1]) return d[2] > 0 ? kLargeMultiKill : kSmallMultiKill;
    if (d[0] > 0 && d[0] == d[1]) return kLargeMultiKill;
    return std::nullopt;
}

std::optional<BonusRules::Bonus> BonusRules::repeat(const std::array<int, 3>& c) {
    if (c[0] <= 0 || c[0] != c[1] || c[1] != c[2]) return std::nullopt;
    switch (c[0]) {
        case 13:
            return Bonus{"60", 2500, 60, 0};
        case 22:
            return Bonus{"75", 3750, 75, 0};
        case 24:
            return Bonus{"80", 4000, 80, 0};
        case 27:
            return Bonus{"100", 5000, 100, 0};
        case 32:
            return Bonus{"160", 8000, 160, 0};
        case 35:
            return Bonus{"250", 12500, 250, 0};
        default:
            // Any other repeated devil earns this base amount; repeats never grant arrows.
            return Bonus{"10", 500, 10, 0};
    }
}

int BonusRules::saturatingAdd(int a, int b) {
    // Added in 64 bits because int overflow is undefined behaviour; the range check has to come
    // before the narrowing.
    const std::int64_t sum = std::int64_t(a) + std::int64_t(b);
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return int(sum);
}

}  // namespace tvm
