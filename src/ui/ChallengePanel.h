#pragma once
// The customer-order panel. Its screen comes later. sendChallenge says whether
// this start of a level is an order-level turn (set by the menu at every start
// press); IsChallengeAccepted whether the level being played is an accepted
// customer order (the game flow clears it when the level ends).
#include "ui/BaseUIPanel.h"

class ChallengePanel : public BaseUIPanel {
public:
    static bool IsChallengeAccepted;
    static bool sendChallenge;

    float backgroundX = 0.0f;  // width of the UI canvas (written by UIManager)
};
