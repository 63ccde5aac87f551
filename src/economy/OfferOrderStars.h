#pragma once
// The order card of the offer screen, on a level the player took as a
// customer order: how closely the piece matched (a similarity bar drawn
// between 75 % and 100 %), up to three stars filling one after another, and
// the order's price, which is shown only and never paid. The card then
// leaves to the left and the customers' offer card comes in.
#include <array>

class OfferPanel;

class OfferOrderStars {
public:
    // The three star fills for a similarity of `orderInterval` (0..1): three times
    // the similarity in tenths of a star (half to even), all three full from 0.95 on.
    static std::array<float, 3> StarFills(float orderInterval);
    // The order's price for a similarity: min + (max - min) x similarity (clamped to 0..1), truncated.
    static int OrderOffer(float orderInterval, int offerMin, int offerMax);

    explicit OfferOrderStars(OfferPanel& panel) : panel_(panel) {}

    void CalculateStarsFillAmounts();  // into the panel's star targets
    // Draws the similarity, resets the stars and plays the card; the offer card follows.
    void PlayOrderCard();

private:
    void PlayBarAndStars();

    OfferPanel& panel_;
};
