#pragma once
// The 35 devils' points and the prices of the ones sold in the devil store. One definition, read
// by both the archery scene (what a kill pays) and the store (what its buttons show), so the two
// can never disagree. Devil index i (0..34) is the archery template "devil" + (i + 1).

#include <array>

namespace tvm {

struct DevilTable {
    static constexpr int kDevils = 35;
    /// Devils 0..19 are unlocked from the start; the store sells 20..34 in order.
    static constexpr int kFirstSold = 20;

    /// Points of devil index 0..34.
    static constexpr std::array<int, kDevils> devilPoint{5,   10,  20,  25,  40,  45,  50,  55,  65,
                                                         70,  80,  85,  100, 105, 110, 115, 120, 125,
                                                         130, 135, 145, 150, 155, 160, 165, 170, 200,
                                                         220, 250, 270, 290, 320, 350, 400, 500};
    /// Price of devil index 20..34, entry = index - 20.
    static constexpr std::array<int, kDevils - kFirstSold> coinTOunlock{20,  30,  40,  50,  60,  70,  80, 90,
                                                                        100, 120, 140, 160, 180, 200, 250};
};

}  // namespace tvm
