/*
 * Tests how offers are drawn: the range from least to greatest value is cut into three bands, each
 * offer is drawn from a picked band, and offers that lie too close are pushed apart. Draw seeds
 * the random numbers and calls the handler for a finished level, after which the manager's lists
 * are filled and its event has been stored in heard. As the values are random, most tests run over
 * many fixed seeds and check rules that must hold for each of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <vector>

#include "economy/OfferManager.h"
#include "game/FirebaseController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace {

// Holds the latest event and how many came. current starts at -1, so an announced 0 differs from
// no announcement; limits are the four edges of the three bands.
struct Announcement {
    std::vector<int> offers, estValues;
    std::array<int, 4> limits{};
    int current = -1, total = 0, average = 0, option = 0;
    int count = 0;
};

class OfferManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These settings are static, so they are reset before the manager is created and again in
        // TearDown, which keeps a changed option from reaching other tests.
        FirebaseController::ResetToDefaults();
        offers = engine_.scene().CreateObject("OfferManager")->AddComponent<OfferManager>();
        offers->OnOfferParametersReady.Subscribe([this](const std::vector<int>& o, const std::vector<int>& est,
                                                        const std::array<int, 4>& limits, int current, int total,
                                                        int average, int option) {
            // Filled by position, so a new field in Announcement must be added here in the same
            // place. heard.count is read before the assignment, which lets the counter go on
            // rising.
            heard = {o, est, limits, current, total, average, option, heard.count + 1};
        });
        log = std::make_shared<engine::CaptureLogSink>();
        engine::Log::AddSink(log);
    }
    void TearDown() override {
        engine::Log::RemoveSink(log);
        FirebaseController::ResetToDefaults();
    }
    // Seeding before each draw makes the random numbers independent of earlier draws. The manager
    // itself is kept, so what it stores carries over.
    void Draw(std::uint64_t seed) {
        engine::Random::InitState(seed);
        offers->FinishManager_OnLevelTurnFinished();
    }
    bool Logged(const std::string& text) const {
        for (const auto& line : log->Lines())
            if (line.text == text) return true;
        return false;
    }

    engine::Engine engine_;
    OfferManager* offers = nullptr;
    Announcement heard;
    std::shared_ptr<engine::CaptureLogSink> log;
};

TEST_F(OfferManagerTest, DefaultDrawsThreeOffersInsideTheRangeFromAtLeastTwoBands) {
    int lastPairsChecked = 0;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        Draw(seed);
        ASSERT_EQ(offers->totalOfferCount, 3);
        ASSERT_EQ(offers->offers.size(), 3u);
        const auto& bands = offers->pickedIndexes;
        ASSERT_EQ(bands.size(), 3u);
        // Two offers may share a band, but never all three.
        EXPECT_FALSE(bands[0] == bands[1] && bands[1] == bands[2]) << "seed " << seed;
        for (int b : bands) EXPECT_TRUE(b >= 0 && b <= 2);
        for (int o : offers->offers) {
            EXPECT_GE(o, 300) << "seed " << seed;
            EXPECT_LT(o, 500) << "seed " << seed;  // offerMax itself is never drawn
        }
        // The pair pushed apart last is always at least the least distance apart.
        EXPECT_GE(std::abs(offers->offers[2] - offers->offers[1]), 20) << "seed " << seed;
        ++lastPairsChecked;
    }
    EXPECT_EQ(lastPairsChecked, 400);
    // The width is 200 / 3 = 66. The inner edges are measured from both ends, 300 + 66 = 366 and
    // 500 - 66 = 434, so the middle band takes the remainder and is 68 wide.
    EXPECT_EQ(offers->offerLimits, (std::array<int, 4>{300, 366, 434, 500}));
    EXPECT_EQ(offers->offerIntervalDiff, 66);
    EXPECT_EQ(offers->diffBetweenConsequtiveOffers, 20);
    EXPECT_TRUE(Logged("offerIntervalDiff 66"));
}

TEST_F(OfferManagerTest, TwoOffersComeFromTwoDifferentBandsAndStayApart) {
    // Possibility 0 rules out the third offer.
    FirebaseController::ThreeOfferPossibility = 0;
    std::set<std::pair<int, int>> bandPairs;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        Draw(seed);
        ASSERT_EQ(offers->totalOfferCount, 2);
        ASSERT_EQ(offers->offers.size(), 2u);
        ASSERT_EQ(offers->pickedIndexes.size(), 2u);
        EXPECT_NE(offers->pickedIndexes[0], offers->pickedIndexes[1]) << "seed " << seed;
        // The first two distinct draws, in order of appearance.
        const auto& draws = offers->offerIndex;
        // More bands are drawn than needed, and a repeat is skipped: draws 1, 1, 2 pick the bands
        // 1 and 2.
        EXPECT_EQ(offers->pickedIndexes[0], draws[0]);
        EXPECT_EQ(offers->pickedIndexes[1], draws[1] != draws[0] ? draws[1] : draws[2]);
        EXPECT_GE(std::abs(offers->offers[1] - offers->offers[0]), 20) << "seed " << seed;
        bandPairs.insert({offers->pickedIndexes[0], offers->pickedIndexes[1]});
    }
    // Three choices for the first band and two for the second.
    EXPECT_EQ(bandPairs.size(), 6u);  // every ordered pair of bands turns up
}

TEST_F(OfferManagerTest, EachOfferStartsInItsBand) {
    // Only the push-apart step moves an offer, and it leaves the two exactly the least distance apart:
    // a last offer farther than that from the one before kept its draw, inside its band.
    const std::array<std::pair<int, int>, 3> bands{{{300, 366}, {366, 434}, {434, 500}}};
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        Draw(seed);
        const int band = offers->pickedIndexes[2];
        const int last = offers->offers[2];
        // An offer that was drawn exactly this far away looks pushed as well and is skipped; that
        // loses one check but cannot fail a correct draw.
        const bool pushed = std::abs(offers->offers[2] - offers->offers[1]) == offers->diffBetweenConsequtiveOffers;
        if (!pushed) {
            EXPECT_GE(last, bands[band].first) << "seed " << seed;
            EXPECT_LT(last, bands[band].second) << "seed " << seed;
        }
    }
}

TEST_F(OfferManagerTest, NarrowRangeLowersTheLeastDistanceForGood) {
    offers->SetMinOfferValue(300);
    // 30 / 3 gives bands of 10, only half the usual distance of 20, so the distance drops to 3.
    offers->SetMaxOfferValue(330);  // bands 10 wide
    Draw(7);
    EXPECT_EQ(offers->offerIntervalDiff, 10);
    EXPECT_EQ(offers->diffBetweenConsequtiveOffers, 3);
    EXPECT_EQ(offers->offerLimits, (std::array<int, 4>{300, 310, 320, 330}));
    EXPECT_GE(std::abs(offers->offers[2] - offers->offers[1]), 3);
    // Now the bands are 200 wide and 20 would fit again, yet the lowered distance stays in the
    // manager, so the order in which ranges are set matters.
    offers->SetMaxOfferValue(900);
    Draw(8);
    EXPECT_EQ(offers->diffBetweenConsequtiveOffers, 3);  // never raised again
}

TEST_F(OfferManagerTest, AnnouncesTheOffersWithTheMarketPriceEstimate) {
    FirebaseController::OfferTextFeedbackOption = 2;
    for (std::uint64_t seed : {3u, 11u, 42u}) {
        Draw(seed);
        const auto& o = offers->offers;
        const int sum = o[0] + o[1] + o[2];
        // The estimate is the mean plus and minus a tenth of the spread, all in whole numbers.
        // Offers 310, 420 and 499 have the mean 1229 / 3 = 409 and the spread 189 / 10 = 18, which
        // gives 391 and 427.
        const int mean = sum / 3;
        const int spread = (*std::max_element(o.begin(), o.end()) - *std::min_element(o.begin(), o.end())) / 10;
        EXPECT_DOUBLE_EQ(offers->average, mean);
        EXPECT_EQ(offers->estValues, (std::vector<int>{mean - spread, mean + spread}));
        EXPECT_EQ(heard.offers, o);
        EXPECT_EQ(heard.estValues, offers->estValues);
        EXPECT_EQ(heard.limits, offers->offerLimits);
        // Each draw starts again at the first offer, so the position is 0 for all three seeds.
        EXPECT_EQ(heard.current, 0);
        EXPECT_EQ(heard.total, 3);
        EXPECT_EQ(heard.average, mean);
        EXPECT_EQ(heard.option, 2);
        EXPECT_EQ(offers->currentOfferCount, 0);
    }
    // One announcement for each draw and no extra ones.
    EXPECT_EQ(heard.count, 3);
}

TEST_F(OfferManagerTest, BestWorstAndAverageOfAList) {
    // The list is written directly; these helpers work on whatever it holds and need no draw.
    offers->offers = {420, 310, 499};
    EXPECT_EQ(offers->PickBestOffer(), 499);
    EXPECT_EQ(offers->PickWorstOffer(), 310);
    // The best search starts from 0, the worst from the best.
    offers->offers = {-5, -3};
    EXPECT_EQ(offers->PickBestOffer(), 0);
    EXPECT_EQ(offers->PickWorstOffer(), -5);
    offers->offers.clear();
    // With nothing to look at, both searches return their starting value 0.
    EXPECT_EQ(offers->PickBestOffer(), 0);
    EXPECT_EQ(offers->PickWorstOffer(), 0);
    // An empty list gives 0 and no division by zero.
    EXPECT_DOUBLE_EQ(OfferManager::CalculateListAverage({}), 0.0);
    EXPECT_DOUBLE_EQ(OfferManager::CalculateListAverage({1, 2}), 1.0);  // integer division
    // 1204 / 3 is 401.33, cut to 401 although the result is a double.
    EXPECT_DOUBLE_EQ(OfferManager::CalculateListAverage({400, 401, 403}), 401.0);
}

}  // namespace
