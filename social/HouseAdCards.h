#pragma once
// The game's own advertisements for its modes, one card per mode with the scenes that play it:
// the house provider shows a card only while one of its scenes exists in the build.

#include <vector>

#include "platform/ads/HouseAdProvider.h"

namespace tvm {

class HouseAdCards {
public:
    /// Every mode's card, with its picture, headline, line of text and scenes.
    static std::vector<HouseAdCard> all();
    /// The card's frame, title ribbon and close button pictures.
    static HouseAdLook look();
};

}  // namespace tvm
