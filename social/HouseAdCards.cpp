/*
 * Supplies fixed data for house advertisements: the cards, each pairing picture and texts with a
 * list of scene names, and the picture names of their common look, built afresh on each call.
 */
#include "social/HouseAdCards.h"

namespace tvm {

std::vector<HouseAdCard> HouseAdCards::all() {
    return {
        {"ad_archery", "Archery", "Twenty-five arrows, rising devils and ten weapons to win", {"Archery"}},
        {"ad_duel", "Tovin Vs Murak", "Duel the computer or a friend on the same screen", {"TovinVsMurak"}},
        {"ad_online", "Duel online", "Challenge archers anywhere in an online room", {"TvM_Roomnet"}},
        {"ad_network", "Duel on your network", "Two phones on one Wi-Fi or hotspot, one duel", {"TvM_Hostnet"}},
    };
}

HouseAdLook HouseAdCards::look() { return {"ad_card_frame", "ad_ribbon", "ad_close"}; }

}  // namespace tvm
