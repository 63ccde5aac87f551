#pragma once
// The game's rewarded-video placements. The placement text handed to the ad
// facade is the value's name.
#include <string>

enum class RewardedTypes {
    StoreColorFill = 0,
    PopupColorFill = 1,
    ChestRoom = 2,
    StoreFreeGold = 3,
    BestOffer = 4,
    OfferEarnDouble = 5,
    ProgressClaim = 6,
    OrderRewarded = 7,
};

// The placement text of a value; "" for a number outside the list.
std::string RewardedTypeName(RewardedTypes type);
