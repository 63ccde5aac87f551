/*
 * Maps each placement to its own name; a value added to the enum needs a case here, or it falls
 * through to the empty text after the switch.
 */
#include "ads/RewardedTypes.h"

std::string RewardedTypeName(RewardedTypes type) {
    switch (type) {
        case RewardedTypes::StoreColorFill: return "StoreColorFill";
        case RewardedTypes::PopupColorFill: return "PopupColorFill";
        case RewardedTypes::ChestRoom: return "ChestRoom";
        case RewardedTypes::StoreFreeGold: return "StoreFreeGold";
        case RewardedTypes::BestOffer: return "BestOffer";
        case RewardedTypes::OfferEarnDouble: return "OfferEarnDouble";
        case RewardedTypes::ProgressClaim: return "ProgressClaim";
        case RewardedTypes::OrderRewarded: return "OrderRewarded";
    }
    return "";
}
