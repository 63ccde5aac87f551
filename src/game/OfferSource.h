#pragma once
// The customer-offer generator as the game flow sees it: the flow hands it the
// tuned price range once loading ends and the player record after every level.
// The generator itself lives with the economy, above the game flow.
class GameData;

class OfferSource {
public:
    virtual ~OfferSource() = default;

    virtual void SetMinOfferValue(int coins) = 0;
    virtual void SetMaxOfferValue(int coins) = 0;
    virtual void SetGameData(GameData* data) = 0;
};
