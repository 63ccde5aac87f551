/*
 * Checks the rules behind the offer screen as plain static calls, with no scene, panel or frames.
 * Most tests run a table of inputs and expected results through one rule, so a new edge case is
 * one more row. The inputs are passed in as arguments; only the picture pick also draws on the
 * random generator, which is seeded first.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "economy/OfferCustomerCards.h"
#include "economy/OfferOrderStars.h"
#include "economy/OfferSale.h"
#include "economy/OfferSprayProgress.h"
#include "game/GameData.h"
#include "platform/core/Random.h"

namespace {

using Band = OfferCustomerCards::Band;

TEST(OfferCustomerCardsRules, TheBandOfAnOfferGivesItsWordColourAndComments) {
    const std::array<int, 4> limits{300, 366, 434, 500};
    const engine::Color white = engine::Color::White();
    struct Case {
        int offer;
        // 1 shows the word and its colour; 2 leaves both out but still reports the band.
        int option;
        Band band;
        const char* word;
        engine::Color colour;
    } cases[] = {
        {300, 1, Band::Low, "Bad", {1.0f, 0.45f, 0.23f, 0.78f}},
        {365, 1, Band::Low, "Bad", {1.0f, 0.45f, 0.23f, 0.78f}},
        {366, 1, Band::Middle, "Average", {1.0f, 0.84f, 0.23f, 0.78f}},
        {434, 1, Band::High, "Good", {0.76f, 1.0f, 0.23f, 0.78f}},
        {500, 1, Band::None, "", white},  // the best-offer price lies above every band
        {299, 1, Band::None, "", white},
        {400, 2, Band::Middle, "", white},  // market price: no word, but the band still comments
    };
    for (const auto& c : cases) {
        const auto v = OfferCustomerCards::VerdictOf(c.offer, limits, c.option);
        // The band is checked apart from the word, since it goes on choosing the comment when the
        // word is empty.
        EXPECT_EQ(v.band, c.band) << c.offer;
        EXPECT_EQ(v.word, c.word) << c.offer;
        EXPECT_EQ(v.colour, c.colour) << c.offer;
    }
}

TEST(OfferCustomerCardsRules, CommentListsAndPictures) {
    EXPECT_EQ(OfferCustomerCards::LowComments().size(), 15u);
    EXPECT_EQ(OfferCustomerCards::MiddleComments().front(), "Good Job");
    EXPECT_EQ(OfferCustomerCards::HighComments().back(), "Nothing is better");
    engine::Random::InitState(3);
    int previous = 0;
    // With two pictures and no repeats the picks must alternate 1, 0, 1 and so on, so a single
    // repeat in 30 draws fails.
    for (int i = 0; i < 30; ++i) {
        const int picked = OfferCustomerCards::PickClient(2, previous);
        ASSERT_NE(picked, previous);
        previous = picked;
    }
    EXPECT_EQ(OfferCustomerCards::PickClient(1, 0), 0);  // one picture can only repeat
    EXPECT_EQ(OfferCustomerCards::PickClient(0, 0), 0);
}

TEST(OfferSaleRules, EveryNthLevelIsAChestRoomTurn) {
    struct Case {
        // The first number counts levels already finished, so the turn being asked about is one
        // higher: 2 played with every 3 is the third turn and gives a chest room, while 3 played
        // is the fourth and does not.
        int played, every;
        bool chest;
    } cases[] = {
        {2, 3, true},  {5, 3, true},  {3, 3, false}, {0, 3, false}, {0, 1, true}, {7, 1, true},  // every level
        {2, 0, false}, {5, 0, false},  // a count of 0 never gives a chest room
    };
    for (const auto& c : cases)
        EXPECT_EQ(OfferSale::IsChestRoomTurn(c.played, c.every), c.chest) << c.played << " of " << c.every;
    EXPECT_EQ(OfferSale::BestOffer({310, 480, 420}), 480);
    // With no offers the best is 0, so callers need no check for an empty list.
    EXPECT_EQ(OfferSale::BestOffer({}), 0);
}

TEST(OfferOrderStarsRules, TheOrderPriceFollowsTheSimilarity) {
    struct Case {
        float interval;
        int price;
    } cases[] = {{0.75f, 450}, {1.0f, 500}, {1.4f, 500}, {-0.2f, 300}, {0.876f, 475}};
    // The price runs in a straight line from 300 to 500 and is cut to a whole number: 0.876 gives
    // 300 + 175.2, so 475. Similarities outside 0 to 1 are held at the ends, which is why 1.4
    // costs 500 and -0.2 costs 300.
    for (const auto& c : cases) EXPECT_EQ(OfferOrderStars::OrderOffer(c.interval, 300, 500), c.price) << c.interval;
    // Exact comparison works here because 0, 0.5 and 1 have exact float values.
    EXPECT_EQ(OfferOrderStars::StarFills(0.5f), (std::array<float, 3>{1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(OfferOrderStars::StarFills(1.0f), (std::array<float, 3>{1.0f, 1.0f, 1.0f}));
}

TEST(OfferSprayProgressRules, TheBarMovesOnlyWhileACanIsLeftAndTheStepIsOn) {
    GameData data;
    data.sprayIndexInProgress = 4;
    // The second argument is the progress step in percent; 0 switches the bar off even with a can
    // in progress.
    EXPECT_TRUE(OfferSprayProgress::HasCanToEarn(&data, 20));
    EXPECT_FALSE(OfferSprayProgress::HasCanToEarn(&data, 0));
    data.sprayIndexInProgress = -999;  // not chosen yet: the bar still moves
    EXPECT_TRUE(OfferSprayProgress::HasCanToEarn(&data, 20));
    data.sprayIndexInProgress = -1;  // none left to earn
    EXPECT_FALSE(OfferSprayProgress::HasCanToEarn(&data, 20));
    // Missing game data counts as nothing to earn.
    EXPECT_FALSE(OfferSprayProgress::HasCanToEarn(nullptr, 20));
}

}  // namespace
