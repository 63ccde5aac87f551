#pragma once
// The customer offer generator. For now it holds what the game flow hands
// it: the price range from the tuning values and the player data.
#include "platform/core/Component.h"

class GameData;

class OfferManager : public engine::Component {
public:
    int offerMin = 300;  // lowest offer, coins (tuning value OfferMinValue at loading)
    int offerMax = 500;  // highest offer, coins (tuning value OfferMaxValue at loading)
    GameData* gameData = nullptr;  // set by GameManager
};
