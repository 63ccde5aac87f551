/*
 * Drives one offer panel directly in a bare engine scene. The star test only sets a similarity and
 * reads back the three target fills. The customer tests wire texts and buttons by hand, hand over
 * a list of offers through SetDatas, step from customer to customer with the next button's
 * handler, and judge the result by what the widgets show. The remote settings and the random
 * generator are static state, so the fixture resets the first around each test and seeds the
 * second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "economy/OfferPanel.h"
#include "game/FirebaseController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

// One row: the similarity put into the panel, and the fill expected for stars 1, 2 and 3 in that
// order.
struct StarCase {
    float interval;
    std::array<float, 3> stars;
};

TEST(OfferPanelStars, TargetsFollowTheSimilarityInTenthsOfAStar) {
    engine::Engine e;
    auto* panel = e.scene().CreateObject("OfferPanel")->AddComponent<OfferPanel>();
    // Below 0.95 the three fills add up to three times the interval, rounded to a tenth and handed
    // out from the left: 0.5 gives 1.5, so one full star, a half and an empty one. At 0.95 the sum
    // of 2.85 is not used, and all three stars are full.
    const StarCase cases[] = {
        {0.8f, {1.0f, 1.0f, 0.4f}},    // 2.4 stars
        {0.75f, {1.0f, 1.0f, 0.2f}},   // 2.25 rounds half to even: 2.2
        {0.9f, {1.0f, 1.0f, 0.7f}},    // 2.7
        {0.94f, {1.0f, 1.0f, 0.8f}},   // 2.82 -> 2.8
        {0.95f, {1.0f, 1.0f, 1.0f}},   // from 0.95 on, all three
        {0.96f, {1.0f, 1.0f, 1.0f}},
        {0.5f, {1.0f, 0.5f, 0.0f}},    // 1.5
        {0.2f, {0.6f, 0.0f, 0.0f}},    // 0.6
    };
    for (const auto& c : cases) {
        panel->orderInterval = c.interval;
        panel->CalculateStarsFillAmounts();
        EXPECT_FLOAT_EQ(panel->star1TargetFill, c.stars[0]) << c.interval;
        EXPECT_FLOAT_EQ(panel->star2TargetFill, c.stars[1]) << c.interval;
        EXPECT_FLOAT_EQ(panel->star3TargetFill, c.stars[2]) << c.interval;
    }
}

class OfferPanelCustomers : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests here write to these settings, so they go back to defaults before the panel exists
        // and again in TearDown.
        FirebaseController::ResetToDefaults();
        // A fixed seed gives the same comments and pictures on each run.
        engine::Random::InitState(5);
        auto& scene = e.scene();
        panel = scene.CreateObject("OfferPanel")->AddComponent<OfferPanel>();
        auto text = [&](const char* name) { return scene.CreateObject(name)->AddComponent<engine::Text>(); };
        panel->offerPriceTxt = text("Price");
        panel->offerPriceFeedbackTxt = text("Verdict");
        panel->clientComment = text("Comment");
        panel->pagination = text("Pagination");
        panel->estimatedOfferValueTxt = text("Estimate");
        panel->nextOfferBtn = scene.CreateObject("Next")->AddComponent<engine::Button>();
        panel->bestOfferBtn = scene.CreateObject("Best")->AddComponent<engine::Button>();
        // Starts hidden, so finding it active at the last customer proves that the panel switched
        // it on.
        panel->bestOfferBtn->gameObject()->SetActive(false);
        panel->clients = {"A", "B", "C"};
        e.Step(1.0f / 60.0f);  // the panel's first frame fills the comment lists
    }
    void TearDown() override { FirebaseController::ResetToDefaults(); }

    std::string Verdict() const { return panel->offerPriceFeedbackTxt->text(); }
    std::string Comment() const { return panel->clientComment->text(); }
    // Comments are picked at random from a band's list, so tests ask for membership and not for
    // one exact text.
    static bool In(const std::vector<std::string>& list, const std::string& s) {
        return std::find(list.begin(), list.end(), s) != list.end();
    }

    engine::Engine e;
    // Borrowed: the component lives in the scene of e and goes away with it.
    OfferPanel* panel = nullptr;
};

TEST_F(OfferPanelCustomers, VerdictAndCommentComeFromTheOffersBand) {
    ASSERT_EQ(panel->lowComments.size(), 15u);
    ASSERT_EQ(panel->midComments.size(), 15u);
    ASSERT_EQ(panel->highComments.size(), 15u);
    // The lists are not sets: this text fills two of the 15 places, which doubles its chance in an
    // even draw.
    EXPECT_EQ(std::count(panel->highComments.begin(), panel->highComments.end(), "How did you do it?"), 2);

    // offerMin itself is a bad offer; the band limits belong to the band above.
    panel->SetDatas({300, 366, 434, 500}, {395, 415}, {300, 366, 434, 500}, 0, 4, 400, 1);
    // The limits 300, 366, 434 and 500 make three half-open bands. The four offers then fall into
    // 300-365, 366-433, 434-499 and outside, one for each customer.
    EXPECT_EQ(Verdict(), "Bad");
    EXPECT_EQ(panel->offerPriceFeedbackTxt->color(), (engine::Color{1.0f, 0.45f, 0.23f, 0.78f}));
    EXPECT_TRUE(In(panel->lowComments, Comment()));
    EXPECT_EQ(panel->pagination->text(), "CLIENT 1/4");
    EXPECT_EQ(panel->offerPriceTxt->text(), "300");
    EXPECT_TRUE(panel->isShown);

    panel->OnNextOfferBtnClicked();
    EXPECT_EQ(Verdict(), "Average");
    EXPECT_TRUE(In(panel->midComments, Comment()));
    panel->OnNextOfferBtnClicked();
    EXPECT_EQ(Verdict(), "Good");
    EXPECT_EQ(panel->offerPriceFeedbackTxt->color(), (engine::Color{0.76f, 1.0f, 0.23f, 0.78f}));
    EXPECT_TRUE(In(panel->highComments, Comment()));
    // Copied before the next step, because the out-of-range offer must leave exactly this text in
    // place.
    const std::string kept = Comment();
    EXPECT_TRUE(panel->nextOfferBtn->gameObject()->activeSelf());

    // An offer pushed out of the range: no verdict, white, the comment stays.
    panel->OnNextOfferBtnClicked();
    EXPECT_EQ(Verdict(), "");
    EXPECT_EQ(panel->offerPriceFeedbackTxt->color(), engine::Color::White());
    EXPECT_EQ(Comment(), kept);
    EXPECT_EQ(panel->pagination->text(), "CLIENT 4/4");
    // At the last customer the two buttons change places: next goes, best offer comes.
    EXPECT_FALSE(panel->nextOfferBtn->gameObject()->activeSelf());
    EXPECT_TRUE(panel->bestOfferBtn->gameObject()->activeSelf());
}

TEST_F(OfferPanelCustomers, CustomerPictureNeverRepeatsTheOneBefore) {
    panel->SetDatas({310, 400, 450}, {380, 400}, {300, 366, 434, 500}, 0, 3, 386, 1);
    // Read after SetDatas, which has already picked a picture for the first customer.
    int before = panel->pickedClientImageIndex;
    EXPECT_NE(before, 0);  // the one before starts at 0
    for (int i = 0; i < 2; ++i) {
        panel->OnNextOfferBtnClicked();
        EXPECT_NE(panel->pickedClientImageIndex, before);
        before = panel->pickedClientImageIndex;
    }
}

TEST_F(OfferPanelCustomers, MarketPriceOptionShowsTheEstimateAndNoVerdict) {
    panel->SetDatas({310, 400, 450}, {372, 400}, {300, 366, 434, 500}, 0, 3, 386, 2);
    // The two figures are the second argument of SetDatas, and the final argument 2 selects this
    // display in place of the verdict.
    EXPECT_EQ(panel->estimatedOfferValueTxt->text(), "Market Price\n372 - 400");
    EXPECT_EQ(Verdict(), "");
    EXPECT_EQ(panel->offerPriceFeedbackTxt->color(), engine::Color::White());
    EXPECT_TRUE(In(panel->lowComments, Comment()));  // the comment still follows the band
}

TEST_F(OfferPanelCustomers, WorstOfferFirstSwapsTheSmallestToTheFront) {
    // Has to be set before SetDatas, which does the reordering.
    FirebaseController::ShowWorstOfferFirst = true;
    panel->SetDatas({450, 310, 400, 310}, {372, 400}, {300, 366, 434, 500}, 0, 4, 367, 1);
    // The smallest offer, 310, stands at index 1 and index 3. The first one trades places with 450
    // and nothing else moves; taking the later one would give 310, 310, 400, 450.
    EXPECT_EQ(panel->offers, (std::vector<int>{310, 450, 400, 310}));
    EXPECT_EQ(panel->currentOffer, 310);
}

}  // namespace
