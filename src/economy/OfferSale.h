#pragma once
// The sale on the offer screen: the sold card with the accepted price, then
// either the double-for-a-video and no-thanks buttons or, on a chest-room turn,
// the chest-room button (the coins are then paid once it has popped up).
// Exactly one payment per sale; the spray-can progress follows a second after.
#include <vector>

#include "platform/tween/Tween.h"

class OfferPanel;

class OfferSale {
public:
    // A chest-room turn: the level just played is the last of a group of
    // `levelCountForChestRoom` (a count below 1 groups by 3).
    static bool IsChestRoomTurn(int generalLevelCount, int levelCountForChestRoom);
    // The largest offer (0 for none).
    static int BestOffer(const std::vector<int>& offers);

    explicit OfferSale(OfferPanel& panel) : panel_(panel) {}

    void Accept();
    void AcceptBestOffer();  // sells above the best offer by a random 100..149
    void ShowButtonsMethod();
    void TwoX();
    void NoThanks();
    void UpdateVideoLook();  // the double button's waiting look follows the video's availability
    // The double and chest-room buttons shine now and then while they are up.
    void Update(float deltaTime);

private:
    void HideSaleButtons();
    void PlayButtonShines();
    void Credit(int coins);

    OfferPanel& panel_;
    bool salePaid_ = false;  // the coins of this sale have been paid (double or no thanks)
    float shineClock_ = 0.0f;
    bool firstShinePlayed_ = false;
    engine::Tween circleSpin_;
};
