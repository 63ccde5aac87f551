/*
 * Plays the game from the menu to a sold offer, then takes either the doubling button or the plain
 * one and checks the coin balance to the exact coin. Both tests read the balance before the sale
 * and the offer after SellTheFirstOffer has run, so each expected amount is a sum of those two
 * numbers. The scripted ad network decides whether the video is watched or closed early. The first
 * test also follows the money into the stored save.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ads/AdsGame.h"
#include "economy/OfferPanel.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"

using adstest::AdsGame;

namespace {

constexpr const char* kPanel = "Canvas/OfferPanel/";

// From the menu through the craft stages to the sold card with its two buttons up.
void SellTheFirstOffer(AdsGame& a, OfferPanel* panel) {
    auto& g = a.g();
    g.game()->StartGameplay();
    // Ten rounds at most, so a stage that never advances fails at the assertion below instead of
    // hanging. The state is read again after the frame because that frame may itself have reached
    // Finish.
    for (int guard = 0; guard < 10 && g.state() != GameState::Finish; ++guard) {
        g.StepFrames(1);
        if (g.state() != GameState::Finish) g.FinishCurrentStage();
    }
    ASSERT_EQ(g.state(), GameState::Finish);
    ASSERT_TRUE(g.h().RunUntil([panel] { return panel->isShown; }, 15.0));
    g.StepSeconds(1.1);
    ASSERT_TRUE(g.h().Press(std::string(kPanel) + "OfferCard/AcceptButton"));
    g.StepSeconds(5.1);
}

// Returns -1 when the save is missing, malformed or has no "currency". Parsing runs with
// exceptions off, and a failed parse yields a value for which is_object() is false.
int SavedCoins() {
    auto save = nlohmann::json::parse(engine::Prefs::GetString("SaveData", "{}"), nullptr, false);
    return save.is_object() && save.contains("currency") ? save["currency"].get<int>() : -1;
}

}  // namespace

TEST(DoubleCoinsScenario, AWatchedVideoDoublesTheSaleAndTheSaveKeepsIt) {
    AdsGame a;
    auto* panel = a.g().h().scene().FindObjectOfType<OfferPanel>(true);
    ASSERT_NE(panel, nullptr);
    const int coins = a.g().data().Currency;
    ASSERT_NO_FATAL_FAILURE(SellTheFirstOffer(a, panel));
    const int offer = panel->currentOffer;
    ASSERT_TRUE(a.WaitLoaded());
    EXPECT_FALSE(a.g().h().Find(std::string(kPanel) + "TwoXButton/Loading")->activeInHierarchy());

    ASSERT_TRUE(a.g().h().Press(std::string(kPanel) + "TwoXButton"));
    EXPECT_EQ(a.g().data().Currency, coins);  // nothing until the video has been watched
    a.g().StepSeconds(1.5);
    // The sale itself was not paid before the video, so both halves arrive together: with 100
    // coins and an offer of 40 the balance goes straight from 100 to 180.
    EXPECT_EQ(a.g().data().Currency, coins + 2 * offer);
    EXPECT_EQ(a.net().LastShowPlacement(), "");
    EXPECT_EQ(a.ads().lastRewardedPlace, "OfferEarnDouble");
    ASSERT_TRUE(a.g().h().RunUntil([&a] { return a.g().state() == GameState::Menu; }, 10.0));
    EXPECT_EQ(SavedCoins(), coins + 2 * offer);
}

TEST(DoubleCoinsScenario, AVideoClosedEarlyPaysOnlyTheSale) {
    AdsGame a;
    auto* panel = a.g().h().scene().FindObjectOfType<OfferPanel>(true);
    const int coins = a.g().data().Currency;
    ASSERT_NO_FATAL_FAILURE(SellTheFirstOffer(a, panel));
    const int offer = panel->currentOffer;
    ASSERT_TRUE(a.WaitLoaded());
    engine::ScriptedShow skipped;
    skipped.closeEarly = true;
    // Has to be queued before the button is pressed, because the press is what starts the show.
    a.net().QueueShow(skipped);
    ASSERT_TRUE(a.g().h().Press(std::string(kPanel) + "TwoXButton"));
    a.g().StepSeconds(1.5);
    EXPECT_EQ(a.g().data().Currency, coins);  // the doubled sale was not earned
    // An unearned double leaves the sale open, so the plain button still works and pays the offer
    // once.
    ASSERT_TRUE(a.g().h().Press(std::string(kPanel) + "NoThanksButton"));
    EXPECT_EQ(a.g().data().Currency, coins + offer);
}
