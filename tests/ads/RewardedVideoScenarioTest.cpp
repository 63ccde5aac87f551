/*
 * Runs the rewarded video path from start-up to the caller's answer against a scripted ad network,
 * and reads the results from the network's counters, the log and the analytics and attribution
 * doubles. Tests that need a special start build AdsGame with false, arrange the network, settings
 * or stored values, and then call Boot(); the others wait for the first video straight away.
 * Answers collects what a request's callback receives, so comparing its whole list checks the
 * value and the number of answers together. Most requests are followed by simulated seconds, in
 * which the video plays and the next one loads.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "ads/AdManager.h"
#include "ads/MaxRewarded.h"
#include "ads/AdsGame.h"
#include "platform/core/Log.h"
#include "platform/services/HeaderBiddingService.h"
#include "platform/storage/Prefs.h"
#include "sdk/InfoDialogPanel.h"
#include "platform/ui/Text.h"
#include "analytics/KelmAnalytics.h"
#include "sdk/startup/Kelm.h"

using adstest::AdsGame;
using adstest::Answers;
using adstest::kRewardedUnit;
using engine::ScriptedLoad;
using engine::ScriptedShow;

namespace {

// The ad key is a secret of the publisher: no log line may carry it, whole or in part.
void ExpectKeyNeverLogged(AdsGame& a, const std::string& key) {
    // The search looks for the first 20 characters, which catches a shortened key as well as the
    // full one. The length is asserted first so that those 20 characters exist.
    ASSERT_EQ(key.size(), 86u);
    for (const auto& line : a.g().log().Texts()) EXPECT_EQ(line.find(key.substr(0, 20)), std::string::npos) << line;
}

}  // namespace

TEST(RewardedVideoScenario, StartUpInitialisesTheNetworkAndLoadsTheRewardedUnit) {
    AdsGame a;
    ASSERT_TRUE(a.WaitLoaded());
    auto& net = a.net();
    EXPECT_EQ(net.InitializeCalls(), 1);
    EXPECT_EQ(net.InitializedAdUnits(), (std::vector<std::string>{"3f1c9a7e52b04d18", "8b2d4e6f10a3c597", kRewardedUnit}));
    EXPECT_EQ(net.SdkKey(), Kelm::Core::KelmAds::SdkKey());
    ExpectKeyNeverLogged(a, net.SdkKey());
    // Compared with an optional holding false, so a flag that was never sent fails here too. For
    // the consent below, it is enough that some value was sent.
    EXPECT_EQ(net.IsAgeRestrictedUser(), std::optional<bool>(false));
    EXPECT_TRUE(net.HasUserConsent().has_value());
    EXPECT_TRUE(a.ads().initComplete);
    EXPECT_EQ(net.LoadCalls(kRewardedUnit), 1);
    // Unit ids show only their start.
    EXPECT_TRUE(a.LogHas("[INFO]Kelm/Init: Initializing Max... BannerUnit: 3f1c... (16 characters) InterstitialUnit: "
                         "8b2d... (16 characters) RewardedUnit: c4a8... (16 characters)"));
    EXPECT_TRUE(a.LogHas("[INFO]Kelm/MAXSDKInitialized: --> Ads Initialized"));
    EXPECT_TRUE(a.LogHas("*************REWARDED VIDEO READY********** :"));
    EXPECT_TRUE(PellamSDK::Ads::AdManager::rewardedAvailable);
}

TEST(RewardedVideoScenario, CoolDownRefusesASecondRequestWithinFiveSeconds) {
    AdsGame a;
    ASSERT_TRUE(a.WaitLoaded());
    Answers first, second, third;
    a.ads().ShowRewardedVideo(first.Callback(), "OfferEarnDouble");
    a.g().StepSeconds(1.5);  // watched to the end, reloaded
    ASSERT_EQ(first.got, std::vector<bool>{true});
    ASSERT_TRUE(a.WaitLoaded());

    // Of the 5000 ms cool-down 800 ms are left, which the warning reports as 1 second rather than
    // 0.
    a.AdvanceClockSinceLastRequest(4200);
    a.ads().ShowRewardedVideo(second.Callback(), "OfferEarnDouble");
    EXPECT_EQ(second.got, std::vector<bool>{false});  // at once
    EXPECT_TRUE(a.LogHas("[WARN]Kelm/ShowRewardedVideo: Please cool down! 1 seconds Remaining"));

    a.AdvanceClockSinceLastRequest(5000);
    a.ads().ShowRewardedVideo(third.Callback(), "OfferEarnDouble");
    EXPECT_TRUE(third.got.empty());  // playing
    a.g().StepSeconds(1.5);
    EXPECT_EQ(third.got, std::vector<bool>{true});
    // Three requests but two shows: the refused one never reached the network.
    EXPECT_EQ(a.net().ShowCalls(kRewardedUnit), 2);
}

TEST(RewardedVideoScenario, NothingLoadedAnswersFalseShowsTheToastAndStartsACoolDown) {
    burltest::GameHarnessOptions o;
    AdsGame a(o, false);
    ScriptedLoad none;
    none.fill = false;
    // Set as the default rather than queued once, so the retries find nothing either and no video
    // can turn up during the test.
    a.net().SetDefaultLoad(none);
    a.Boot();
    a.g().StepSeconds(0.5);

    Answers first, second;
    // The exact moment of the request can't be known here, so the stamp is only checked to be no
    // earlier than this.
    auto before = AdsGame::NowMs();
    a.ads().ShowRewardedVideo(first.Callback(), "StoreFreeGold");
    EXPECT_EQ(first.got, std::vector<bool>{false});
    EXPECT_TRUE(a.LogHas("[INFO]Kelm/ShowRewardedVideo: Rewarded Video is not loaded yet!"));
    auto* dialog = Kelm::Core::Kelm::Instance()->InfoDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->infoMessageText->text(), "No ads available yet");
    // The stamp is set even though nothing was played, and this is what makes the second request
    // below run into the cool-down.
    EXPECT_GE(a.ads().lastRewardedCalledFromClient, before);
    EXPECT_EQ(Kelm::Core::Kelm::Instance()->GetCommandBuffer().GetLastCommand(),
              Kelm::Core::KelmCommandBufferElement::Element::ShowRewarded);
    EXPECT_EQ(Kelm::Core::KelmAnalytics::Instance()->SessionMissedRewardedCount(), 1);

    a.g().StepSeconds(1.0);
    // One of the five seconds has passed, so the warning says 4. This refusal comes from the
    // cool-down and not from the missing video.
    a.ads().ShowRewardedVideo(second.Callback(), "StoreFreeGold");
    EXPECT_EQ(second.got, std::vector<bool>{false});
    EXPECT_TRUE(a.LogHas("[WARN]Kelm/ShowRewardedVideo: Please cool down! 4 seconds Remaining"));
    EXPECT_EQ(a.net().ShowCalls(kRewardedUnit), 0);
}

TEST(RewardedVideoScenario, ARequestWithAVideoLoadedIsNoMissedOne) {
    AdsGame a;
    ASSERT_TRUE(a.WaitLoaded());
    Answers first;
    a.ads().ShowRewardedVideo(first.Callback(), "OfferEarnDouble");
    // Checked right after the request, while the video is still playing, so the result does not
    // depend on how the show ends.
    EXPECT_EQ(Kelm::Core::KelmAnalytics::Instance()->SessionMissedRewardedCount(), 0);
    a.g().StepSeconds(1.5);
    EXPECT_EQ(first.got, std::vector<bool>{true});
}

// Every way a request can end gives its caller exactly one answer.
TEST(RewardedVideoScenario, EveryPathAnswersExactlyOnce) {
    struct Case {
        const char* name;
        std::function<void(AdsGame&)> arrange;  // after the video loaded
        bool expected;
    };
    // The first four cases are decided by how the show goes, the last three by something changed
    // between the load and the request: the unit is removed, the cool-down is running, or the
    // loaded video has expired.
    const Case cases[] = {
        {"watched", [](AdsGame&) {}, true},
        {"closed early",
         [](AdsGame& a) {
             ScriptedShow s;
             s.closeEarly = true;
             a.net().QueueShow(s);
         },
         false},
        {"display failed",
         [](AdsGame& a) {
             ScriptedShow s;
             s.displayFails = true;
             a.net().QueueShow(s);
         },
         false},
        {"clicked and watched",
         [](AdsGame& a) {
             ScriptedShow s;
             s.click = true;
             a.net().QueueShow(s);
         },
         true},
        {"no unit", [](AdsGame& a) { a.ads().UpdateRewardedAdUnit(""); }, false},
        {"cool-down", [](AdsGame& a) { a.ads().lastRewardedCalledFromClient = AdsGame::NowMs(); }, false},
        {"expired before the show", [](AdsGame& a) { a.net().ExpireRewarded(kRewardedUnit); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case, so that a queued show or a running cool-down from one case
        // can't decide the next.
        AdsGame a;
        ASSERT_TRUE(a.WaitLoaded());
        c.arrange(a);
        Answers answers;
        a.ads().ShowRewardedVideo(answers.Callback(), "ChestRoom");
        a.g().StepSeconds(3.0);
        // An empty list, a second answer and a wrong value all fail this one comparison.
        EXPECT_EQ(answers.got, std::vector<bool>{c.expected});
    }
}

TEST(RewardedVideoScenario, ReplacingTheUnitMidVideoAnswersFalseOnce) {
    AdsGame a;
    ASSERT_TRUE(a.WaitLoaded());
    Answers answers;
    a.ads().ShowRewardedVideo(answers.Callback(), "ChestRoom");
    // Lets the video get under way, so the replacement below happens in the middle of it.
    a.g().StepFrames(5);
    // Giving the same id still replaces the unit, and the waiting caller is answered inside this
    // call, before another frame runs.
    a.ads().UpdateRewardedAdUnit(kRewardedUnit);
    EXPECT_EQ(answers.got, std::vector<bool>{false});
    a.g().StepSeconds(2.0);  // the old video's notices arrive for the same id; nobody is answered twice
    EXPECT_EQ(answers.got, std::vector<bool>{false});
}

TEST(RewardedVideoScenario, ThreeFailedLoadsBackOffByTheLogOfTheirCount) {
    AdsGame a({}, false);
    ScriptedLoad fail;
    fail.fill = false;
    fail.latencyFrames = 1;
    // Just three failures are queued; the fourth load falls back to the network's default and
    // succeeds, which the end of the back-off relies on.
    for (int i = 0; i < 3; ++i) a.net().QueueLoad(fail);
    a.Boot();
    // The unit does not exist until start-up has created it, so its pointer can't be taken right
    // after Boot().
    ASSERT_TRUE(a.g().h().RunUntil([&] { return a.ads().rewardedAd() != nullptr; }, 5.0));
    auto* unit = a.ads().rewardedAd();
    // Third retry: ln(4) s after the third failure.
    ASSERT_TRUE(a.g().h().RunUntil([&] { return unit->retryCount() == 3; }, 10.0));
    EXPECT_TRUE(a.LogHas("[DEBUG]Kelm/Backoff: Backing off for 1.3862943611198906s: c4a8... (16 characters)"));
    int loads = a.net().LoadCalls(kRewardedUnit);
    // The wait is 1.386 s, the natural logarithm of the three failures plus one. At 1.35 s no
    // request may have gone out, and at 1.45 s exactly one must have.
    a.g().StepSeconds(1.35);
    EXPECT_EQ(a.net().LoadCalls(kRewardedUnit), loads);
    a.g().StepSeconds(0.1);
    EXPECT_EQ(a.net().LoadCalls(kRewardedUnit), loads + 1);
    EXPECT_TRUE(a.LogHas("[DEBUG]Kelm/Backoff: Requesting ad c4a8... (16 characters) after 1.3862943611198906s"));
    ASSERT_TRUE(a.WaitLoaded());
    // A successful load sets the count back, so a later failure does not inherit the long wait.
    EXPECT_EQ(unit->retryCount(), 0);

    // After a success the next load goes out the moment the video closes.
    Answers answers;
    a.ads().ShowRewardedVideo(answers.Callback(), "ChestRoom");
    // Counted again while the video is playing; the one extra load seen below therefore belongs to
    // its closing.
    loads = a.net().LoadCalls(kRewardedUnit);
    ASSERT_TRUE(a.g().h().RunUntil([&] { return !answers.got.empty(); }, 3.0));
    EXPECT_EQ(a.net().LoadCalls(kRewardedUnit), loads + 1);
    EXPECT_FALSE(unit->IsBackoffPending());
}

TEST(RewardedVideoScenario, RewardCountsOnlyWhenItComesBeforeHidden) {
    AdsGame a;
    ASSERT_TRUE(a.WaitLoaded());
    // Plays one video from request to answer and returns the answers. The clock is moved on so the
    // cool-down can't refuse the request, and the wait at the end leaves a fresh video for the
    // next call. That wait uses EXPECT because ASSERT can't be used in a function that returns a
    // value.
    auto showOnce = [&a](bool closeEarly) {
        ScriptedShow s;
        s.closeEarly = closeEarly;
        a.net().QueueShow(s);
        a.AdvanceClockSinceLastRequest(5000);
        Answers answers;
        a.ads().ShowRewardedVideo(answers.Callback(), "PopupColorFill");
        a.g().StepSeconds(1.5);
        EXPECT_TRUE(a.WaitLoaded());
        return answers.got;
    };
    // The network sends the reward, then hidden: earned.
    EXPECT_EQ(showOnce(false), std::vector<bool>{true});
    EXPECT_TRUE(a.LogHas("Received Reward: True"));
    EXPECT_TRUE(a.LogHas("[DEBUG]Kelm/ShowRewardedVideo: Received reward: True"));

    // Hidden with no reward before it: not earned, even when a reward notice straggles in after.
    EXPECT_EQ(showOnce(true), std::vector<bool>{false});
    EXPECT_TRUE(a.LogHas("Received Reward: False"));
    engine::AdInfo info;
    info.adUnitId = kRewardedUnit;
    // Sent by hand once the early-closed show is over and the next video is loaded, which is the
    // moment a late reward could stick to the wrong video.
    a.net().OnRewardedAdReceivedReward.Invoke(kRewardedUnit, engine::AdReward{"coins", 1}, info);
    // receivedReward() is read from the concrete class, while the ad service hands out its unit
    // under a more general type.
    auto* max = dynamic_cast<Kelm::Ads::Max::MaxRewarded*>(a.ads().rewardedAd());
    ASSERT_NE(max, nullptr);
    EXPECT_FALSE(max->receivedReward());
    // If the late reward had been remembered, this video would be paid although it is closed early
    // as well.
    EXPECT_EQ(showOnce(true), std::vector<bool>{false});
}

TEST(RewardedVideoScenario, NoticesForAnotherUnitAreIgnored) {
    AdsGame a;
    ASSERT_TRUE(a.WaitLoaded());
    engine::AdInfo other;
    other.adUnitId = "another-unit";
    Answers answers;
    a.ads().ShowRewardedVideo(answers.Callback(), "StoreColorFill");
    // The video has to be running when the foreign notices arrive; otherwise there would be no
    // open request for them to end by mistake.
    a.g().StepFrames(3);
    a.net().OnRewardedAdReceivedReward.Invoke("another-unit", engine::AdReward{}, other);
    a.net().OnRewardedAdHidden.Invoke("another-unit", other);
    a.net().OnRewardedAdDisplayFailed.Invoke("another-unit", engine::AdError{-1, "x"}, other);
    a.net().OnRewardedAdLoadFailed.Invoke("another-unit", engine::AdError{204, "No Fill"});
    EXPECT_TRUE(answers.got.empty());
    EXPECT_TRUE(a.ads().IsRewardedShowing());
    // The foreign load failure must not count as one of ours, or it would start a back-off for a
    // unit that is fine.
    EXPECT_EQ(a.ads().rewardedAd()->retryCount(), 0);
    a.g().StepSeconds(1.0);
    // The unit's own reward and closing still get through after the four foreign notices.
    EXPECT_EQ(answers.got, std::vector<bool>{true});
}

TEST(RewardedVideoScenario, OnlyTheFirstLoadGoesThroughTheBidRequest) {
    burltest::GameHarnessOptions o;
    // Consent is held back so that start-up waits while the bid settings are filled in and the bid
    // is scripted. Once consent is given the first load may go out, and changes would come too
    // late for it.
    o.holdConsent = true;
    AdsGame a(o, false);
    a.g().StepFrames(2);
    auto* settings = Kelm::Data::Settings::Instance();
    ASSERT_NE(settings, nullptr);
    settings->AmazonAndroidAppId = "bid-app-1";
    settings->AmazonAndroidRewardedSlotId = "bid-slot-7";
    engine::ScriptedBid noBid;
    // A failed bid is used on purpose: the load has to go ahead without it and carry the failure
    // along.
    noBid.ok = false;
    a.g().bidder().QueueBid(noBid);
    a.g().CompleteConsent();
    a.Boot();
    ASSERT_TRUE(a.WaitLoaded());

    auto& bidder = a.g().bidder();
    EXPECT_EQ(bidder.AppId(), "bid-app-1");
    EXPECT_FALSE(bidder.Logging());
    EXPECT_FALSE(bidder.Testing());
    EXPECT_TRUE(bidder.UseGeoLocation());
    ASSERT_EQ(bidder.Requests().size(), 1u);
    EXPECT_EQ(bidder.Requests()[0].width, 320);
    EXPECT_EQ(bidder.Requests()[0].height, 480);
    EXPECT_EQ(bidder.Requests()[0].slotId, "bid-slot-7");
    // The pointer is checked before the cast because there is nothing to cast when the parameter
    // is missing. The failed bid is stored under the error name, and the response name stays
    // unset.
    const std::any* error = a.net().LocalExtraParameter(kRewardedUnit, "amazon_ad_error");
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(std::any_cast<engine::BidResult>(*error).ok);
    EXPECT_EQ(a.net().LocalExtraParameter(kRewardedUnit, "amazon_ad_response"), nullptr);

    Answers answers;
    a.ads().ShowRewardedVideo(answers.Callback(), "OfferEarnDouble");
    a.g().StepSeconds(1.5);
    ASSERT_TRUE(a.WaitLoaded());
    // Two loads against one bid request: the reload after the video went to the network directly.
    EXPECT_EQ(a.net().LoadCalls(kRewardedUnit), 2);
    EXPECT_EQ(bidder.Requests().size(), 1u);
}

TEST(RewardedVideoScenario, PaidImpressionReachesAnalyticsAndTheAttributionSdkInDollars) {
    AdsGame a;
    ASSERT_TRUE(a.WaitLoaded());
    engine::AdInfo info;
    info.adUnitId = kRewardedUnit;
    info.adFormat = "REWARDED";
    info.networkName = "Oakline Video";
    info.networkPlacement = "oak-1";
    info.creativeId = "cr-9";
    info.revenue = 0.0125;
    // Start-up has already logged events of its own, so this count marks where those of the
    // impression begin.
    std::size_t before = a.g().analytics().Events().size();
    a.net().OnRewardedAdRevenuePaid.Invoke(kRewardedUnit, info);

    // The analytics service hears the game facade's "purchase" (it listens first),
    // then the SDK analytics' four impression events in order, then the running revenue.
    std::vector<std::string> names;
    const auto& events = a.g().analytics().Events();
    for (std::size_t i = before; i < events.size(); ++i) names.push_back(events[i].name);
    EXPECT_EQ(names, (std::vector<std::string>{"purchase", "rewarded_impression", "realtime_ad_impression",
                                               "ad_impression", "purchase", "realtime_revenue"}));
    // The comparison above does not stop the test when it fails, so the size is asserted before
    // the list is indexed.
    ASSERT_GE(events.size(), before + 2);
    // The first new event is the facade's "purchase", so the rewarded impression is the one after
    // it.
    const auto* impression = &events[before + 1];
    ASSERT_NE(impression->Find("network"), nullptr);
    EXPECT_EQ(std::get<std::string>(impression->Find("network")->value), "Oakline Video");
    EXPECT_DOUBLE_EQ(std::get<double>(impression->Find("revenue")->value), 0.0125);
    EXPECT_EQ(impression->Find("rewarded_place"), nullptr);  // the ad service passes no place
    EXPECT_TRUE(a.LogHas("[DEBUG]Kelm/LogRealtimeRevenue: realtime_revenue: 0.0125"));
    EXPECT_EQ(a.LogCount("[INFO]Kelm/AdRevenuePaidEvent: --> On Ad Impression"), 1);
    EXPECT_EQ(a.LogCount("[DEBUG]Kelm/AdRevenuePaidEvent: Tracked Rewarded impression event."), 1);
    EXPECT_EQ(a.LogCount("[INFO]Kelm/AdRevenuePaidAppsflyerEvent: --> On Ad Impression to Appsflyer"), 1);
    const auto& records = a.g().attribution().RevenueRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].monetizationNetwork, "Oakline Video");
    EXPECT_EQ(records[0].mediationNetwork, "Max");
    EXPECT_DOUBLE_EQ(records[0].revenue, 0.0125);
    EXPECT_EQ(records[0].currency, "USD");
    EXPECT_EQ(records[0].extra, (std::map<std::string, std::string>{{"AdUnitID", kRewardedUnit}}));

    // An impression of a unit we never configured is dropped.
    a.net().OnRewardedAdRevenuePaid.Invoke("stranger", info);
    EXPECT_EQ(a.LogCount("[ERROR]Kelm/AdRevenuePaidEvent: Unknown ad unit impression"), 1);
    // Still 1 after two notices: the unknown unit was reported as an error and not tracked.
    EXPECT_EQ(a.LogCount("[DEBUG]Kelm/AdRevenuePaidEvent: Tracked Rewarded impression event."), 1);
}

// Which user id the network gets, and what is kept for the next launch.
TEST(RewardedVideoScenario, UserIdComesFromTheAttributionSdkOrTheStoredOne) {
    struct Case {
        const char* name;
        // An empty string and no value at all both mean that the SDK has no id; the table has one
        // case of each.
        std::optional<std::string> attribution;
        std::string stored;
        std::string userId;  // what the network holds once started
        std::string kept;    // "appsflyer_ad_id" afterwards ("" = absent)
    };
    const Case cases[] = {
        {"attribution id", std::string("af-123"), "", "af-123", "af-123"},
        {"attribution id wins over the stored", std::string("af-123"), "af-old", "af-123", "af-123"},
        {"stored id when the SDK has none", std::string(""), "af-old", "af-old", "af-old"},
        {"nothing anywhere", std::nullopt, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        burltest::GameHarnessOptions o;
        // An empty stored id is left out rather than written, so the key is really absent at the
        // start and HasKey can tell whether the start added it.
        if (!c.stored.empty()) o.prefsAtStart.push_back({"appsflyer_ad_id", engine::PrefValue::String(c.stored)});
        AdsGame a(o, false);
        // Has to come before Boot(), since the id is picked up while the network is being started.
        a.g().attribution().SetAttributionId(c.attribution);
        a.Boot();
        ASSERT_TRUE(a.ads().initComplete);
        EXPECT_EQ(a.net().UserId(), c.userId);
        EXPECT_EQ(engine::Prefs::HasKey("appsflyer_ad_id"), !c.kept.empty());
        EXPECT_EQ(engine::Prefs::GetString("appsflyer_ad_id", ""), c.kept);
        // The line is expected only where the stored id is used. In the second case "af-old" is
        // stored too, but the attribution id wins and the line must be missing.
        EXPECT_EQ(a.LogHas("Found AppsFlyer AdId from environment: af... (6 characters)"), c.userId == "af-old");
        // The id itself never reaches the log.
        if (!c.userId.empty()) {
            for (const std::string& line : a.g().log().Texts()) {
                EXPECT_EQ(line.find(c.userId), std::string::npos) << line;
            }
        }
    }
}

TEST(RewardedVideoScenario, ConsentChangesReachTheNetworkOnlyOnceItHasStarted) {
    burltest::GameHarnessOptions o;
    o.holdConsent = true;
    AdsGame a(o, false);
    a.g().StepFrames(3);
    a.ads().UpdateConsentStatus(true);  // before the start: not forwarded
    // No value at all, rather than false: the early change was not passed on in any form.
    EXPECT_FALSE(a.net().HasUserConsent().has_value());
    a.g().CompleteConsent();
    a.Boot();
    // Waits for the start to finish, since this is the point from which changes are forwarded. The
    // false below differs from the true given earlier, so an old value can't pass for the new one.
    ASSERT_TRUE(a.g().h().RunUntil([&a] { return a.ads().initComplete; }, 5.0));
    a.ads().UpdateConsentStatus(false);
    EXPECT_EQ(a.net().HasUserConsent(), std::optional<bool>(false));
}
