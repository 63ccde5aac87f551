// The analytics-service events of the SDK: names, parameter order and kinds,
// and the records that go with them.
#include <gtest/gtest.h>

#include "SdkAnalyticsFixture.h"
#include "analytics/_AnalyticsManager.h"
#include "platform/core/GameObject.h"
#include "platform/services/AdMediationService.h"
#include "platform/storage/Prefs.h"
#include "sdk/Constants.h"

namespace {

using analyticstest::SdkLaunch;

// "name(kind) name(kind) ..." of one event.
std::string Shape(const engine::AnalyticsEvent& e) {
    std::string out = e.name + ":";
    for (const auto& p : e.parameters) out += " " + p.name + "(" + p.TypeName() + ")";
    return out;
}

// Keeps the order in which the events were logged, so a comparison also checks their sequence.
std::vector<std::string> Shapes(const engine::AnalyticsMemoryBackend& events) {
    std::vector<std::string> out;
    for (const auto& e : events.Events()) out.push_back(Shape(e));
    return out;
}

TEST(SdkEventCatalogueTest, PaidImpressionSendsItsEventsInOrder) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> remote;
        double revenue;
        std::vector<std::string> names;
    };
    // The remote value "0" removes only realtime_ad_impression. A revenue of -1.0 removes only
    // purchase: the other three events are sent whatever the sign.
    const Case cases[] = {
        {"positive revenue", {}, 0.012, {"rewarded_impression", "realtime_ad_impression", "ad_impression", "purchase"}},
        {"real-time event off", {{"use_realtime_ad_impression", "0"}}, 0.012, {"rewarded_impression", "ad_impression", "purchase"}},
        {"negative revenue", {}, -1.0, {"rewarded_impression", "realtime_ad_impression", "ad_impression"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own launch, because the remote values are put in place before the
        // SDK starts.
        SdkLaunch launch({{}, "1.0.0", true, c.remote});
        // Drops what the start itself sent, so that index 0 below is the first event of the
        // impression.
        launch.events().Clear();
        launch.sdk().LogImpression(Kelm::Ads::AdUnitType::Rewarded, "Vungle", "", c.revenue, "cr-9", "unit-1",
                                   "REWARDED", "DoubleCoins");
        std::vector<std::string> names;
        for (const auto& e : launch.events().Events()) names.push_back(e.name);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(Shape(launch.events().Events()[0]),
                  "rewarded_impression: network(text) revenue(float) placement_id(text) creative_id(text) "
                  "rewarded_place(text)");
        auto records = launch.RecordsOf("rewarded_impression");
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].Data("rewarded_place"), "DoubleCoins");
        // The empty placement is sent as an empty text; had it been left out, Data() would return
        // "<missing>".
        EXPECT_EQ(records[0].Data("placement_id"), "");
    }
    SdkLaunch launch;
    launch.events().Clear();
    launch.sdk().LogImpression(Kelm::Ads::AdUnitType::Rewarded, "Vungle", "p", 0.5, "cr", "unit-1", "REWARDED", "DoubleCoins");
    auto shapes = Shapes(launch.events());
    // Stops the test here if an event is missing, as the lines below index up to 3.
    ASSERT_EQ(shapes.size(), 4u);
    EXPECT_EQ(shapes[1], "realtime_ad_impression: value(float) currency(text)");
    EXPECT_EQ(shapes[2], "ad_impression: ad_platform(text) ad_source(text) ad_unit_name(text) ad_format(text) value(float) currency(text)");
    EXPECT_EQ(shapes[3], "purchase: value(float) currency(text) location(text) networkName(text) adUnitIdentifier(text)");
    EXPECT_TRUE(launch.h().log().Contains(
        "[INFO]Kelm/LogAdImpression: FirebaseAnalytics: value=0.5, currency=USD, location=, networkName=Vungle, "
        "adUnitIdentifier=unit-1"));
}

TEST(SdkEventCatalogueTest, AdLoadMissedAndRevenueEvents) {
    SdkLaunch launch;
    // From here the list holds only what the four calls below send, one event each and in call
    // order.
    launch.events().Clear();
    engine::AdInfo info;
    info.networkName = "Mintegral";
    info.adUnitId = "unit-1";
    launch.sdk().LogAdStatistics(Kelm::Ads::AdUnitType::Rewarded, 1.25f, info);
    launch.sdk().LogMissedOpportunity(Kelm::Ads::AdUnitType::Rewarded);
    launch.sdk().LogRealtimeRevenue(0.02);
    launch.sdk().LogRateUsChoice(2, 4, 1);
    EXPECT_EQ(Shapes(launch.events()), (std::vector<std::string>{
                                           "ad_load: type(text) load_time(float) is_lat(text) network(text)",
                                           "missed_opportunity: type(text)",
                                           "realtime_revenue: currency(text) value(float)",
                                           "rate_us_choice: showed_session(int) showed_level(int) choice(int)"}));
    EXPECT_TRUE(launch.h().log().Contains("[DEBUG]Kelm/LogRealtimeRevenue: realtime_revenue: 0.02"));
    auto load = launch.RecordsOf("ad_load");
    ASSERT_EQ(load.size(), 1u);
    EXPECT_EQ(load[0].Data("type"), "rewarded");
    // The record carries a missed_count that the event does not have. It is 0 because the load is
    // logged before the missed opportunity.
    EXPECT_EQ(load[0].Data("missed_count"), "0");
    EXPECT_EQ(launch.RecordsOf("rate_us_choice")[0].Data("config_show_level"), "4");
}

TEST(SdkEventCatalogueTest, PushTokenIsKeptAndReported) {
    SdkLaunch launch;
    launch.push().SetStartToken("");  // the test issues its own
    launch.sdk().Firebase().Init();
    // The instance id is read after two frames rather than straight after Init().
    launch.h().StepFrames(2);
    EXPECT_EQ(launch.sdk().GetFirebaseInstanceId().size(), 32u);
    // One issued token has to reach three places: the getter, the preferences and an event.
    launch.push().IssueToken("fAKEtoken:APA91bXYZ");
    EXPECT_EQ(launch.sdk().GetFCMToken(), "fAKEtoken:APA91bXYZ");
    EXPECT_EQ(engine::Prefs::GetString(Kelm::Internal::Utils::Constants::FCMToken), "fAKEtoken:APA91bXYZ");
    ASSERT_EQ(launch.events().Count("fcm_token_received"), 1);
    // The log shows the first four characters and the length, not the whole token: "fAKEtoken:" is
    // 10 characters and "APA91bXYZ" is 9, which makes 19.
    EXPECT_TRUE(launch.h().log().Contains("Push messaging: token issued fAKE...(19 chars)"));
    // The next launch starts with the stored token.
    SdkLaunch next({launch.Prefs()});
    EXPECT_EQ(next.sdk().GetFCMToken(), "fAKEtoken:APA91bXYZ");
}

TEST(SdkEventCatalogueTest, GameOperationsOfTheSecondAnalyticsComponent) {
    SdkLaunch launch;
    auto* game = launch.h().scene().CreateObject("AnalyticsManager")->AddComponent<_AnalyticsManager>();
    // Adding the component is enough to set its static instance; there is no separate call for it.
    ASSERT_EQ(_AnalyticsManager::instance, game);
    launch.events().Clear();
    game->SendWoodLevelStartEvent(1004, 3);
    game->SendWoodLevelSuccessEvent(1004, 3);
    game->SendOfferEvent(1004, 3, 2, OfferStatus::Accept);
    game->SendNoThanksEvent(1004, NoThanksType::ChestRoom);
    game->OfferPanelEarnDoubleButtonCompleted();
    game->SprayStoreBuy(12);
    game->SendPaintLayerStartEvent(1004, 3, 1);
    // Seven calls give six events: SendPaintLayerStartEvent sends none and only writes the log
    // line checked below.
    EXPECT_EQ(Shapes(launch.events()),
              (std::vector<std::string>{"level_event: progress(int) level(int) status(int) duration(float) stage(int)",
                                        "level_event: progress(int) level(int) status(int) duration(float) stage(int)",
                                        "offer_event: progress(int) level(int) offer(int) status(int)",
                                        "no_thanks_event: progress(int) where(text)",
                                        "OfferPanelEarnDoubleButtonCompleted:", "SprayStoreBuy: id(int)"}));
    // The indices follow the calls above: 0 is the level start, 1 the success, 3 the no-thanks
    // event.
    auto e = launch.events().Events();
    // Integers are stored as long long, whatever type the caller passed; std::get with another
    // type would throw.
    EXPECT_EQ(std::get<long long>(e[0].Find("level")->value), 1004);
    // A start is sent as status 2 and a success as 1, so the numbers do not follow the course of a
    // level.
    EXPECT_EQ(std::get<long long>(e[0].Find("status")->value), 2);
    EXPECT_EQ(std::get<long long>(e[1].Find("status")->value), 1);
    EXPECT_EQ(std::get<long long>(e[1].Find("stage")->value), 1);
    // The place is sent as the name of the enum value, not as its number.
    EXPECT_EQ(std::get<std::string>(e[3].Find("where")->value), "ChestRoom");
    EXPECT_TRUE(launch.h().log().Contains("Analytic OfferPanelEarnDoubleButtonCompleted"));
    EXPECT_TRUE(launch.h().log().Contains("Analytic SprayStoreBuy: 12"));
    EXPECT_TRUE(launch.h().log().Contains("SendPaintLayerStartEvent: 1004 --- 3 --- 1"));
    // The success sent through this component also reaches the SDK's own user data, where it
    // counts once.
    EXPECT_EQ(launch.sdk().GetUserData().SuccessfulLevels, 1);
}

}  // namespace
