/*
 * Plays the sale at the end of a level in a complete game scene, from the first customer to the
 * return to the menu. ReachOffers brings a test from the menu to the offer card; the test then
 * presses buttons by path, steps over the timed slides and pops, and compares coins, progress
 * towards the next spray can and the game state. Most waits are sums of animation times with a
 * small margin, so changing a duration on the screen shifts them. Some switches are static and
 * outlive the harness, so SetUp and TearDown put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "ads/AdManager.h"
#include "app/OfferSceneParts.h"
#include "app/UiSceneParts.h"
#include "economy/OfferManager.h"
#include "economy/OfferPanel.h"
#include "game/FirebaseController.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/math/Camera.h"
#include "game/LevelAsset.h"
#include "game/LevelManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "stages/FinishManager.h"
#include "support/GameHarness.h"
#include "ui/ChallengePanel.h"
#include "ui/ChestRoomPanel.h"
#include "ui/UIManager.h"

namespace {

using PellamSDK::Ads::AdManager;

constexpr const char* kPanel = "Canvas/OfferPanel/";

class OfferScreenScenario : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the harness is built, so the scene starts with no video to offer whatever ran
        // before.
        AdManager::rewardedAvailable = false;
        g = std::make_unique<burltest::GameHarness>();
        ASSERT_TRUE(g->RunUntilMenu());
        panel = g->h().scene().FindObjectOfType<OfferPanel>(true);
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override {
        g.reset();
        // Static, so an accepted challenge would otherwise turn the next test's level into an
        // order level.
        ChallengePanel::IsChallengeAccepted = false;
        AdManager::rewardedAvailable = false;
    }

    GameData& data() { return g->data(); }

    // From the menu through the craft stages to the first customer on screen,
    // then slideSeconds more (by 1.1 s the offer card has slid in).
    void ReachOffers(double slideSeconds = 1.1) {
        g->game()->StartGameplay();
        for (int guard = 0; guard < 10 && g->state() != GameState::Finish; ++guard) {
            g->StepFrames(1);
            // The state is read again because the frame just stepped may itself have entered the
            // finish stage, and then there is no craft stage left to finish.
            if (g->state() != GameState::Finish) g->FinishCurrentStage();
        }
        ASSERT_EQ(g->state(), GameState::Finish);
        ASSERT_TRUE(g->h().RunUntil([this] { return panel->isShown; }, 15.0));
        g->StepSeconds(slideSeconds);
    }

    std::string TextAt(const std::string& path) {
        return g->h().Find(kPanel + path)->GetComponent<engine::Text>()->text();
    }
    bool Active(const std::string& path) { return g->h().Find(kPanel + path)->activeInHierarchy(); }
    bool Press(const std::string& path) { return g->h().Press(kPanel + path); }
    // Compares whole lines, including trailing blanks, over everything logged so far. A match
    // tells that the line was written at some time, not that it came from the last press.
    bool Logged(const std::string& text) {
        for (const auto& line : g->log().Lines())
            if (line.text == text) return true;
        return false;
    }
    // Runs the game until the menu is back and gives false when that takes longer than seconds.
    bool BackInMenu(double seconds = 10.0) {
        return g->h().RunUntil([this] { return g->state() == GameState::Menu; }, seconds);
    }

    std::unique_ptr<burltest::GameHarness> g;
    OfferPanel* panel = nullptr;
};

TEST_F(OfferScreenScenario, AcceptAndNoThanksPayTheOfferAndEndTheLevel) {
    const int coins = data().Currency;
    ReachOffers();
    EXPECT_TRUE(Logged("SHOW OFFER PANEL"));
    EXPECT_EQ(panel->canvasGroup->alpha(), 1.0f);
    EXPECT_EQ(TextAt("OfferCard/Pagination"), "CLIENT 1/3");
    // Kept here because currentOffer can change later in a sale, as it does with the best offer.
    const int offer = panel->currentOffer;
    EXPECT_EQ(offer, g->offers()->offers[0]);
    EXPECT_EQ(TextAt("OfferCard/Price"), std::to_string(offer));
    EXPECT_FALSE(Active("OfferCard/BestOfferButton"));

    ASSERT_TRUE(Press("OfferCard/AcceptButton"));
    EXPECT_TRUE(Logged("SendOfferEvent Accept 1ACCEPT "));
    EXPECT_EQ(TextAt("SoldCard/Price"), std::to_string(offer));
    EXPECT_TRUE(Active("TwoXButton"));
    EXPECT_TRUE(Active("NoThanksButton"));
    EXPECT_FALSE(Active("ChestRoomButton"));
    EXPECT_TRUE(Active("TwoXButton/Loading"));  // no video to be had
    EXPECT_EQ(data().Currency, coins);          // nothing paid before the choice
    g->StepSeconds(5.1);                        // both buttons have popped up

    ASSERT_TRUE(Press("NoThanksButton"));
    EXPECT_EQ(data().Currency, coins + offer);
    EXPECT_FALSE(Active("TwoXButton"));
    // The progress step (1 s wait, 1 s wait, 1 s fill), then the end of the finish stage.
    g->StepSeconds(3.05);
    EXPECT_EQ(data().progressCurrentPercentage, 20);
    EXPECT_TRUE(Active("ProgressBar"));
    EXPECT_EQ(TextAt("ProgressPercentage"), "20%");
    ASSERT_TRUE(BackInMenu());
    // Checked again in the menu, so that a second payment during the end of the level would show.
    EXPECT_EQ(data().Currency, coins + offer);
    EXPECT_EQ(data().GeneralLevelCount, 1);
    EXPECT_FALSE(panel->isShown);
    EXPECT_EQ(panel->canvasGroup->alpha(), 0.0f);
}

// Whenever the sold card comes in, the piece and its plinth are out of the camera's view:
// after the offer card has arrived, and when the player accepts while it is still coming in.
TEST_F(OfferScreenScenario, ThePieceAndItsPlinthLeaveTheViewForTheSoldCard) {
    // Both cases run in one harness, so the second also shows that the piece and plinth of a new
    // level are moved away again.
    for (bool early : {false, true}) {
        SCOPED_TRACE(early ? "accepted as the card comes in" : "accepted once the card is in");
        ASSERT_NO_FATAL_FAILURE(ReachOffers(early ? 0.3 : 1.1));
        ASSERT_TRUE(Press("OfferCard/AcceptButton"));
        g->StepFrames(1);
        // Viewport coordinates run from 0 to 1 across the screen. The half screen added on each
        // side allows for the size of the objects, because only their centre is tested: a centre
        // at x = 1.3 is off the screen but still counts as in view. A z of 0 or less lies behind
        // the camera.
        auto inView = [](const engine::Vec3& world) {
            const engine::Vec3 v = engine::Camera::main()->WorldToViewportPoint(world);
            return v.z > 0 && v.x > -0.5f && v.x < 1.5f && v.y > -0.5f && v.y < 1.5f;
        };
        EXPECT_FALSE(inView(g->levels()->CurrentLevelInstance.levelAsset->transform().position()));
        // Still switched on, so the plinth must be out of view because of its position and not
        // because it was hidden.
        EXPECT_TRUE(g->finish()->platform->activeInHierarchy());
        EXPECT_FALSE(inView(g->finish()->platform->transform().position()));
        // Ends the finish stage directly, without a choice on the sold card, so the next round can
        // start from the menu.
        g->finish()->PostFinishGameplay();
        ASSERT_TRUE(BackInMenu());
    }
}

TEST_F(OfferScreenScenario, LastCustomerGetsTheBestOfferButtonWhichSellsAboveTheBest) {
    const int coins = data().Currency;
    ReachOffers();
    ASSERT_TRUE(Press("OfferCard/NextButton"));
    EXPECT_TRUE(Logged("SendOfferEvent Next 1 Reject"));
    EXPECT_EQ(TextAt("OfferCard/Pagination"), "CLIENT 2/3");
    EXPECT_EQ(panel->currentOffer, g->offers()->offers[1]);
    ASSERT_TRUE(Press("OfferCard/NextButton"));
    EXPECT_EQ(TextAt("OfferCard/Pagination"), "CLIENT 3/3");
    // The last customer can't be turned down for another one, so the best-offer button replaces
    // the next button.
    EXPECT_FALSE(Active("OfferCard/NextButton"));
    EXPECT_TRUE(Active("OfferCard/BestOfferButton"));

    const auto& offers = g->offers()->offers;
    const int best = *std::max_element(offers.begin(), offers.end());
    // The button shows what it sells for, and sells for exactly that.
    const std::string label = TextAt("OfferCard/BestOfferButton/Text");
    // rfind with position 0 finds the text only at the very start, so this is a prefix check. What
    // follows the line break is then read as the price: "Best offer\n520" gives 520.
    ASSERT_EQ(label.rfind("Best offer\n", 0), 0u) << label;
    const int shown = std::stoi(label.substr(std::string("Best offer\n").size()));
    // The price lies 100 to 149 above the highest of the offers: if that is 400, from 500 to 549.
    EXPECT_GE(shown, best + 100);
    EXPECT_LT(shown, best + 150);
    ASSERT_TRUE(Press("OfferCard/BestOfferButton"));
    EXPECT_TRUE(panel->bestOfferButtonClicked);
    // Read after the press, when currentOffer holds the raised price instead of the third
    // customer's.
    const int sold = panel->currentOffer;
    EXPECT_EQ(sold, shown);
    EXPECT_EQ(TextAt("SoldCard/Price"), std::to_string(sold));
    g->StepSeconds(5.1);
    EXPECT_FALSE(panel->bestOfferButtonClicked);  // cleared when the buttons have popped
    ASSERT_TRUE(Press("NoThanksButton"));
    EXPECT_EQ(data().Currency, coins + sold);
    ASSERT_TRUE(BackInMenu());
    // The next sale starts again at the first customer with the next button.
    ASSERT_NO_FATAL_FAILURE(ReachOffers());
    EXPECT_EQ(TextAt("OfferCard/Pagination"), "CLIENT 1/3");
    EXPECT_TRUE(Active("OfferCard/NextButton"));
    EXPECT_FALSE(Active("OfferCard/BestOfferButton"));
}

TEST_F(OfferScreenScenario, DoubleNeedsAWatchedVideo) {
    const int coins = data().Currency;
    auto* ads = g->h().scene().FindObjectOfType<AdManager>(true);
    ASSERT_NE(ads, nullptr);
    ReachOffers();
    ASSERT_TRUE(Press("OfferCard/AcceptButton"));
    // The single price, read before the video doubles the sale.
    const int offer = panel->currentOffer;
    g->StepSeconds(3.6);

    // No video: nothing happens, both buttons stay.
    ASSERT_TRUE(Press("TwoXButton"));
    EXPECT_EQ(data().Currency, coins);
    EXPECT_TRUE(Active("TwoXButton"));
    EXPECT_TRUE(Active("NoThanksButton"));

    // A video loads: the waiting look goes away.
    AdManager::NotifyRewardedLoaded();
    EXPECT_FALSE(Active("TwoXButton/Loading"));
    std::string askedFor;
    ads->playVideo = [&askedFor](const std::string& placement, std::function<void(bool)> done) {
        askedFor = placement;
        done(true);
        // Both answers arrive inside the press. If the second one counted, the total below would
        // be more than twice the offer.
        done(true);  // a second answer is ignored
    };
    ASSERT_TRUE(Press("TwoXButton"));
    EXPECT_EQ(askedFor, "OfferEarnDouble");
    EXPECT_TRUE(Logged("************ SHOWING REWARDED*************"));
    // The doubled price replaces the single one and isn't added to it: an offer of 300 brings 600,
    // not 900.
    EXPECT_EQ(data().Currency, coins + 2 * offer);
    EXPECT_EQ(TextAt("SoldCard/Price"), std::to_string(2 * offer));
    EXPECT_FALSE(Active("TwoXButton"));
    EXPECT_FALSE(Active("NoThanksButton"));
    ASSERT_TRUE(BackInMenu());
    EXPECT_EQ(data().Currency, coins + 2 * offer);
}

TEST_F(OfferScreenScenario, AVideoAnsweringAfterNoThanksPaysNothingMore) {
    const int coins = data().Currency;
    auto* ads = g->h().scene().FindObjectOfType<AdManager>(true);
    std::function<void(bool)> pending;
    // Keeps the callback without calling it, as if the video were still playing.
    ads->playVideo = [&pending](const std::string&, std::function<void(bool)> done) { pending = std::move(done); };
    ReachOffers();
    ASSERT_TRUE(Press("OfferCard/AcceptButton"));
    const int offer = panel->currentOffer;
    g->StepSeconds(5.1);
    ASSERT_TRUE(Press("TwoXButton"));
    ASSERT_TRUE(pending);
    // Declining stays possible while the video is open, and it settles the sale at the single
    // price.
    ASSERT_TRUE(Press("NoThanksButton"));
    // The watched video now reports success for a sale that is already paid, so neither the coins
    // nor the price on the card may move.
    pending(true);
    EXPECT_EQ(data().Currency, coins + offer);
    EXPECT_EQ(TextAt("SoldCard/Price"), std::to_string(offer));
}

TEST_F(OfferScreenScenario, ThirdSalePaysAtOnceAndLeadsToTheChestRoom) {
    data().SetGeneralLevelCount(2, false);  // two levels done: this is the third sale
    // What two counted sales of 20 would have left.
    data().progressCurrentPercentage = 40;
    const int coins = data().Currency;
    ReachOffers();
    ASSERT_TRUE(Press("OfferCard/AcceptButton"));
    const int offer = panel->currentOffer;
    // On this turn the chest-room button takes the place of the two payout buttons, so there is no
    // choice to wait for before paying.
    EXPECT_TRUE(Active("ChestRoomButton"));
    EXPECT_FALSE(Active("TwoXButton"));
    EXPECT_FALSE(Active("NoThanksButton"));
    // True from the accepted offer until the button has finished its pop, which is also when the
    // coins arrive.
    EXPECT_TRUE(panel->chestState);
    g->StepSeconds(1.4);  // the button's pop ends: the coins are paid
    EXPECT_FALSE(panel->chestState);
    EXPECT_EQ(data().Currency, coins + offer);

    auto* chest = g->h().scene().FindObjectOfType<ChestRoomPanel>(true);
    ASSERT_TRUE(Press("ChestRoomButton"));
    EXPECT_TRUE(chest->IsShown());
    EXPECT_EQ(g->state(), GameState::Finish);
    g->StepSeconds(3.0);
    EXPECT_EQ(g->state(), GameState::Finish);  // the level waits for the chest room
    // Closing the room is what lets the level end; the 3 s before showed that it doesn't end by
    // itself.
    chest->HidePanel();
    ASSERT_TRUE(BackInMenu());
    EXPECT_EQ(data().Currency, coins + offer);
    EXPECT_EQ(data().progressCurrentPercentage, 40);  // no progress step on a chest-room turn
}

// One way to answer the earned can, with the state expected once the menu is back.
struct EarnCase {
    const char* choice;  // what the player presses on the earned can
    bool unlocked;
    bool selected;
    int progressAfter;
    // 0 stands for the can being earned, whose index is known only when the test runs. That can is
    // the last of at least two, so its real index is never 0.
    int sprayIndexAfter;
};

// GoogleTest finds this overload by its name and argument type and prints the button name for a
// failing case, in place of the raw bytes of the struct.
void PrintTo(const EarnCase& c, std::ostream* os) { *os << c.choice; }

class OfferSprayProgressScenario : public OfferScreenScenario, public ::testing::WithParamInterface<EarnCase> {};

TEST_P(OfferSprayProgressScenario, FifthCountedSaleEarnsTheSprayCan) {
    const EarnCase c = GetParam();
    g->StepFrames(1);  // the store's follow-up to its build (premium unlocks) comes first
    ASSERT_GE(data().sprayCanData.size(), 2u);
    const int can = static_cast<int>(data().sprayCanData.size()) - 1;
    // Locked again by hand, since the can has to be still unearned whatever the store did in the
    // frame before.
    data().sprayCanData[can].isUnlocked = false;
    data().sprayIndexInProgress = can;
    // One more step of 20 makes 100, which fills the bar in this sale.
    data().progressCurrentPercentage = 80;  // four sales of 20 so far
    const int selectedBefore = data().SelectedSprayCanIndex;
    ReachOffers();
    ASSERT_TRUE(Press("OfferCard/AcceptButton"));
    g->StepSeconds(3.6);
    ASSERT_TRUE(Press("NoThanksButton"));
    g->StepSeconds(3.05);  // 1 s wait, 1 s wait, 1 s fill
    EXPECT_EQ(TextAt("ProgressPercentage"), "100%");
    EXPECT_EQ(data().progressCurrentPercentage, 100);
    g->StepSeconds(1.4);  // 0.3 s, the sold card slides out, the can grows
    EXPECT_FALSE(Active("ProgressBar"));
    // The picture and the text are shown by switching their components on, so enabled is checked
    // here and not whether the objects are active.
    EXPECT_TRUE(g->h().Find(std::string(kPanel) + "SprayToGive")->GetComponent<engine::Image>()->enabled());
    EXPECT_TRUE(g->h().Find(std::string(kPanel) + "UnlockedText")->GetComponent<engine::Text>()->enabled());
    EXPECT_TRUE(Active("ClaimButton"));
    EXPECT_TRUE(Active("LoseItButton"));
    g->StepSeconds(4.0);
    EXPECT_EQ(g->state(), GameState::Finish);  // the screen waits for the player's choice

    // Losing the can takes one press. The other two choices come only after claiming, which
    // already unlocks the can, so they decide just whether it becomes the selected one.
    if (std::string(c.choice) == "LoseItButton") {
        ASSERT_TRUE(Press("LoseItButton"));
    } else {
        ASSERT_TRUE(Press("ClaimButton"));
        EXPECT_TRUE(data().sprayCanData[can].isUnlocked);
        EXPECT_FALSE(Active("ClaimButton"));
        EXPECT_TRUE(Active("UseItButton"));
        EXPECT_TRUE(Active("NotNowButton"));
        ASSERT_TRUE(Press(c.choice));
    }
    ASSERT_TRUE(BackInMenu());
    // The earned can leaves with the screen (it would stand over the next sold card).
    EXPECT_FALSE(g->h().Find(std::string(kPanel) + "SprayToGive")->GetComponent<engine::Image>()->enabled());
    EXPECT_EQ(data().sprayCanData[can].isUnlocked, c.unlocked);
    // Compares two truth values: the earned can is selected exactly when the case expects it.
    EXPECT_EQ(data().SelectedSprayCanIndex == can, c.selected);
    if (!c.selected) {
        EXPECT_EQ(data().SelectedSprayCanIndex, selectedBefore);
    }
    // Claiming brings the bar back to 0 by now, while a lost can leaves it at 100 until the next
    // sale.
    EXPECT_EQ(data().progressCurrentPercentage, c.progressAfter);
    EXPECT_EQ(data().sprayIndexInProgress, c.sprayIndexAfter == 0 ? can : c.sprayIndexAfter);

    if (std::string(c.choice) == "LoseItButton") {
        // The bar starts from 0 again at the next sale of this run.
        ASSERT_NO_FATAL_FAILURE(ReachOffers());
        ASSERT_TRUE(Press("OfferCard/AcceptButton"));
        g->StepSeconds(3.6);
        ASSERT_TRUE(Press("NoThanksButton"));
        ASSERT_TRUE(BackInMenu());
        // 0 plus one step of 20; going on from the stored 100 would give 120.
        EXPECT_EQ(data().progressCurrentPercentage, 20);
    }
}

// sprayIndexAfter 0: still the can being earned.
INSTANTIATE_TEST_SUITE_P(Choices, OfferSprayProgressScenario,
                         ::testing::Values(EarnCase{"UseItButton", true, true, 0, -999},
                                           EarnCase{"NotNowButton", true, false, 0, -999},
                                           EarnCase{"LoseItButton", false, false, 100, 0}),
                         [](const auto& info) { return std::string(info.param.choice); });

TEST_F(OfferScreenScenario, EarnedCanCanBeShownAsItsModel) {
    FirebaseController::IsUnlockedSpray3D = 1;
    const int can = 1;
    ASSERT_TRUE(data().sprayCanData[can].model);
    data().sprayIndexInProgress = can;
    // A step of 20 goes past 100 from here, so the can is also earned when the bar doesn't land on
    // 100 exactly.
    data().progressCurrentPercentage = 90;
    ReachOffers();
    ASSERT_TRUE(Press("OfferCard/AcceptButton"));
    g->StepSeconds(3.6);
    ASSERT_TRUE(Press("NoThanksButton"));
    // First the two waits and the fill, then the time in which the sold card leaves and the can
    // grows in.
    g->StepSeconds(3.05 + 1.4);
    engine::GameObject* model = panel->unlocked3Dspray;
    ASSERT_NE(model, nullptr);
    auto* give = g->h().Find(std::string(kPanel) + "SprayToGive");
    EXPECT_EQ(model->transform().parent(), &give->transform());
    EXPECT_TRUE(model->activeSelf());
    EXPECT_EQ(model->layer(), 5);
    EXPECT_FALSE(give->GetComponent<engine::Image>()->enabled());  // the model stands in for the picture
    // Watches the model without keeping it alive. The panel's pointer turning null would show only
    // that the panel let go of it, not that the object was destroyed.
    const engine::WeakRef<engine::GameObject> kept(model);
    g->StepSeconds(5.1);  // the lose-it button pops up after the claim button
    ASSERT_TRUE(Press("LoseItButton"));
    ASSERT_TRUE(BackInMenu());
    EXPECT_EQ(panel->unlocked3Dspray, nullptr);
    g->StepFrames(1);  // destroys happen at the end of the frame
    EXPECT_FALSE(kept);  // destroyed with the end of the sale
}

TEST_F(OfferScreenScenario, NoCanLeftToEarnSkipsTheProgressBar) {
    for (auto& can : data().sprayCanData) can.isUnlocked = true;  // nothing left to earn
    data().sprayIndexInProgress = -1;
    // A value that a counted sale would have raised to 80, so 60 at the end shows that the step
    // was skipped.
    data().progressCurrentPercentage = 60;
    ReachOffers();
    ASSERT_TRUE(Press("OfferCard/AcceptButton"));
    g->StepSeconds(3.6);
    ASSERT_TRUE(Press("NoThanksButton"));
    g->StepSeconds(1.5);
    EXPECT_FALSE(Active("ProgressBar"));
    ASSERT_TRUE(BackInMenu());
    EXPECT_EQ(data().progressCurrentPercentage, 60);
}

TEST_F(OfferScreenScenario, OrderLevelShowsSimilarityAndStarsBeforeTheCustomers) {
    // Set before the level starts, so that this sale is played as an order with its own card ahead
    // of the customers.
    ChallengePanel::IsChallengeAccepted = true;
    panel->orderClientImage = "OrderClient";
    // The steps of ReachOffers without its wait for the slide, so that the times below count from
    // the moment the panel appears.
    g->game()->StartGameplay();
    for (int guard = 0; guard < 10 && g->state() != GameState::Finish; ++guard) {
        g->StepFrames(1);
        if (g->state() != GameState::Finish) g->FinishCurrentStage();
    }
    ASSERT_TRUE(g->h().RunUntil([this] { return panel->isShown; }, 15.0));
    const float interval = panel->orderInterval;
    EXPECT_GE(interval, 0.75f);
    EXPECT_LE(interval, 1.0f);
    const int range = FirebaseController::OfferMaxValue - FirebaseController::OfferMinValue;
    // The order price runs from the lowest to the highest offer value with the similarity, and the
    // cast drops any fraction. With limits of 200 and 600, say, a similarity of 0.75 gives 200 +
    // 300 = 500.
    EXPECT_EQ(panel->orderOffer, static_cast<int>(FirebaseController::OfferMinValue + range * interval));
    EXPECT_EQ(TextAt("OrderCard/Price"), std::to_string(panel->orderOffer));
    EXPECT_TRUE(Logged("star1TargetFill = " + std::to_string(panel->star1TargetFill)));

    // 6.1 s in all, so the bar and the third star have come to rest before they are read.
    g->StepSeconds(1.0 + 2.0 + 3.0 + 0.1);  // slide in, similarity bar, three stars
    // From 0.95 on the bar shows a perfect match: 0.96 reads "100%", while 0.9 reads "90%". The
    // price above still uses the similarity as it is.
    const float shown = interval >= 0.95f ? 1.0f : interval;
    EXPECT_EQ(TextAt("OrderCard/SimilarityBar/Percentage"),
              std::to_string(static_cast<int>(std::nearbyint(shown * 100.0))) + "%");
    const char* stars[] = {"OrderCard/Star1/Fill", "OrderCard/Star2/Fill", "OrderCard/Star3/Fill"};
    // The stars fill one after another, each to a target of its own, so each picture is compared
    // with its own value.
    const float targets[] = {panel->star1TargetFill, panel->star2TargetFill, panel->star3TargetFill};
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(g->h().Find(std::string(kPanel) + stars[i])->GetComponent<engine::Image>()->fillAmount(),
                        targets[i]);
    // The first customer is the one who ordered; the order price is never paid.
    EXPECT_EQ(g->h().Find(std::string(kPanel) + "OfferCard/Client")->GetComponent<engine::Image>()->sprite(),
              "OrderClient");
    g->StepSeconds(3.1);  // the order card leaves, the offer card comes
    const int coins = data().Currency;
    ASSERT_TRUE(Press("OfferCard/AcceptButton"));
    const int offer = panel->currentOffer;
    g->StepSeconds(3.6);
    ASSERT_TRUE(Press("NoThanksButton"));
    ASSERT_TRUE(BackInMenu());
    // Just the accepted customer's offer is added; the price on the order card adds nothing to it.
    EXPECT_EQ(data().Currency, coins + offer);
}

}  // namespace
