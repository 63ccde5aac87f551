/*
 * Plays rewarded videos through the ad facade of a launched game and checks what comes out: the
 * answers to callbacks, the analytics rows and the log lines. Tests that look at rows usually note
 * the event count before acting and let AdRows read from there, so rows sent while booting stay
 * out. Outcomes are scripted on the network beforehand: a queued load must be in place before the
 * boot that asks for it. The last test covers the separate _AdManager listener.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/AdsGame.h"
#include "ads/_AdManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

using adstest::AdsGame;
using adstest::Answers;
using adstest::kRewardedUnit;
using PellamSDK::Ads::AdManager;

namespace {

// name/placement/result of the ad events the game facade sent since `from`, and
// whether each one carried the level parameters.
std::vector<std::string> AdRows(AdsGame& a, std::size_t from) {
    std::vector<std::string> rows;
    const auto& events = a.g().analytics().Events();
    for (std::size_t i = from; i < events.size(); ++i) {
        const auto& e = events[i];
        // rfind with position 0 matches only at the start of the name, so this is a prefix test.
        if (e.name.rfind("video_ads_", 0) != 0) continue;
        // A missing or non-text parameter reads as "-", while an empty text adds nothing. An empty
        // placement therefore shows up as two spaces in a row.
        auto text = [&e](const char* key) {
            auto* p = e.Find(key);
            return p && p->IsText() ? std::get<std::string>(p->value) : std::string("-");
        };
        rows.push_back(e.name + " " + text("placement") + " " + text("result") +
                       (e.Find("level_number") ? " +level" : ""));
    }
    return rows;
}

AdManager* Facade(AdsGame& a) { return a.g().h().scene().FindObjectOfType<AdManager>(true); }

}  // namespace

TEST(AdManagerScenario, AWatchedVideoSendsTheFacadeRowsInOrder) {
    AdsGame a;
    ASSERT_TRUE(a.WaitLoaded());
    ASSERT_NE(Facade(a), nullptr);
    std::size_t from = a.g().analytics().Events().size();
    Answers answers;
    Facade(a)->ShowRewarded("OfferEarnDouble", answers.Callback());
    // Checked before any frame is stepped: the placement is set inside the ShowRewarded call.
    EXPECT_EQ(AdManager::rewardedPlacement, "OfferEarnDouble");
    a.g().StepSeconds(1.5);
    EXPECT_EQ(answers.got, std::vector<bool>{true});
    EXPECT_TRUE(a.LogHas("************ SHOWING REWARDED*************"));
    // The reward row clears the placement, so the closing row that follows names none.
    auto rows = AdRows(a, from);
    // Must stop the test when short, because the range below reads three rows. More may follow, so
    // only the first three are compared.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 3),
              (std::vector<std::string>{"video_ads_started OfferEarnDouble success",
                                        "video_ads_watch OfferEarnDouble success +level",
                                        "video_ads_watch  closed +level"}));
    EXPECT_TRUE(AdManager::rewardedPlacement.empty());
    EXPECT_TRUE(a.LogHas("*************REWARDED VIDEO REWARDED**********"));
    EXPECT_TRUE(a.LogHas("*************REWARDED VIDEO CLOSED**********"));
}

TEST(AdManagerScenario, ReadyRowOnlyWithListenersAndFailuresClearTheFlag) {
    // The boot is held back so that the failing load can be queued before the game asks for its
    // first video.
    AdsGame a({}, false);
    engine::ScriptedLoad fail;
    fail.fill = false;
    fail.errorMessage = "No Fill";
    a.net().QueueLoad(fail);
    a.Boot();
    AdManager::OnRewardedReady.Clear();  // no button listens
    // Only one failure was queued, so a later load succeeds and ends this wait.
    ASSERT_TRUE(a.WaitLoaded());
    EXPECT_TRUE(AdManager::rewardedAvailable);
    EXPECT_TRUE(a.LogHas("************ FAILED TO LOAD REWARDED ; REASON No Fill ***********"));
    // The failure is reported; the load after it is not, as nobody listens.
    EXPECT_EQ(AdRows(a, 0), (std::vector<std::string>{"video_ads_available  failed"}));

    // With a listener the next load is announced, row first.
    int heard = 0;
    AdManager::OnRewardedReady.Subscribe([&] { ++heard; });
    std::size_t from = a.g().analytics().Events().size();
    Answers answers;
    // Showing the loaded video uses it up, and the load that replaces it is the one the new
    // listener hears.
    Facade(a)->ShowRewarded("ChestRoom", answers.Callback());
    ASSERT_TRUE(a.g().h().RunUntil([&] { return heard == 1; }, 3.0));
    auto rows = AdRows(a, from);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), "video_ads_available  success");  // the video that ended took its placement with it
}

TEST(AdManagerScenario, NothingLoadedAnswersFalseAtOnce) {
    AdsGame a({}, false);
    engine::ScriptedLoad fail;
    fail.fill = false;
    // Replaces the default rather than queuing one result, so repeated loads fail as well.
    a.net().SetDefaultLoad(fail);
    a.Boot();
    Answers answers;
    Facade(a)->ShowRewarded("StoreFreeGold", answers.Callback());
    // No frame runs between the request and this check, so the answer has to come from within the
    // call.
    EXPECT_EQ(answers.got, std::vector<bool>{false});
    EXPECT_FALSE(Facade(a)->IsRewardedReady());
}

TEST(AdManagerScenario, DisplayFailureSendsAFailedWatchRow) {
    AdsGame a;
    ASSERT_TRUE(a.WaitLoaded());
    engine::ScriptedShow broken;
    broken.displayFails = true;
    a.net().QueueShow(broken);
    std::size_t from = a.g().analytics().Events().size();
    Answers answers;
    Facade(a)->ShowRewarded("PopupColorFill", answers.Callback());
    // A few frames are enough, as no video plays when the display fails.
    a.g().StepFrames(5);
    EXPECT_EQ(answers.got, std::vector<bool>{false});
    auto rows = AdRows(a, from);
    ASSERT_FALSE(rows.empty());
    // The failed row is the very first one: no started row comes before it.
    EXPECT_EQ(rows[0], "video_ads_watch PopupColorFill failed +level");
    EXPECT_TRUE(AdManager::rewardedPlacement.empty());
}

TEST(AdManagerScenario, PaidRevenueSendsPurchaseUnlessNegative) {
    AdsGame a;
    ASSERT_TRUE(a.WaitLoaded());
    engine::AdInfo info;
    info.adUnitId = kRewardedUnit;
    info.networkName = "Maple Reach";
    info.revenue = -1.0;
    int before = a.g().analytics().Count("purchase");
    // The handler is called directly, so no video has to be shown. Counts are compared with the
    // value taken before, since booting may already have sent purchases.
    Facade(a)->OnAdRevenuePainEvent(kRewardedUnit, info);
    EXPECT_EQ(a.g().analytics().Count("purchase"), before);

    info.revenue = 0.002;
    Facade(a)->OnAdRevenuePainEvent(kRewardedUnit, info);
    auto purchases = a.g().analytics().EventsNamed("purchase");
    ASSERT_EQ(static_cast<int>(purchases.size()), before + 1);
    const auto& p = purchases.back();
    std::vector<std::string> names;
    for (const auto& param : p.parameters) names.push_back(param.name);
    // The comparison is ordered: adding, renaming or moving a parameter of the purchase event
    // breaks it.
    EXPECT_EQ(names, (std::vector<std::string>{"value", "currency", "location", "networkName", "adUnitIdentifier"}));
    EXPECT_DOUBLE_EQ(std::get<double>(p.Find("value")->value), 0.002);
    EXPECT_EQ(std::get<std::string>(p.Find("currency")->value), "USD");
    EXPECT_EQ(std::get<std::string>(p.Find("location")->value), "US");
    EXPECT_EQ(std::get<std::string>(p.Find("adUnitIdentifier")->value), kRewardedUnit);
}

TEST(AdManagerScenario, InterstitialShowsNothingAndContinuesAtOnce) {
    AdsGame a;
    bool continued = false;
    Facade(a)->ShowInterstitial("level_end", [&] { continued = true; });
    // True without stepping a frame, so the continuation runs inside the call.
    EXPECT_TRUE(continued);
    Facade(a)->ShowInterstitial("level_end");  // no continuation: nothing to do
    EXPECT_EQ(a.net().ShowCalls(kRewardedUnit), 0);
}

TEST(AdManagerScenario, StandaloneListenerKeepsItsOwnFlagAndPaysOnlyOnTrue) {
    AdsGame a;
    // The first component becomes the shared instance. A second one marks its own object for
    // destruction as soon as it is added, and the instance must still be the first after the frame
    // ends.
    auto* first = a.g().h().scene().CreateObject("_AdManager")->AddComponent<PellamSDK::Ads::_AdManager>();
    auto* copy = a.g().h().scene().CreateObject("_AdManager (copy)")->AddComponent<PellamSDK::Ads::_AdManager>();
    EXPECT_TRUE(copy->gameObject()->IsDestroyPending());  // gone at the end of the frame
    a.g().StepFrames(1);
    EXPECT_EQ(PellamSDK::Ads::_AdManager::instance, first);
    ASSERT_TRUE(a.WaitLoaded());
    a.g().StepFrames(3);
    int watched = 0;
    // Subscribers last for one video: the list is emptied once the event is raised, so a caller
    // must subscribe again for the next.
    first->OnRewardedVideoWatched.Subscribe([&] { ++watched; });
    std::vector<bool> paid;
    first->showRewarded([&](bool r) { paid.push_back(r); }, RewardedTypes::StoreColorFill);
    a.g().StepSeconds(1.5);
    EXPECT_EQ(paid, std::vector<bool>{true});
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(first->OnRewardedVideoWatched.SubscriberCount(), 0u);  // cleared after it was raised
    // The enum value reaches the ad service as a placement text of the same name.
    EXPECT_EQ(a.ads().lastRewardedPlace, "StoreColorFill");
}
