#pragma once
// The customer order of the level in play, shared by the order card that takes
// the answer, the game flow that clears it when the level ends and the offer
// screen that shows the customer again. The order card's statics are these.
#include <string>

struct OrderChallenge {
    static bool accepted;           // the level being played is an accepted order
    static bool sendChallenge;      // this start of a level is an order-level turn
    static std::string clientImage; // the ordering customer's picture
};
