// The SDK analytics as a dashboard sees it across launches: first open and
// later launches, app updates, the 30-minute session rule with background
// stays left out, level durations without background time, sampling, the
// low-performance record and the advertising id.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SdkAnalyticsFixture.h"
#include "platform/storage/Prefs.h"
#include "sdk/Constants.h"

namespace {

using analyticstest::SdkLaunch;
using Kelm::Analytics::LevelStatus;
using Kelm::Internal::Utils::Constants;

// Parses the record as it stands in Prefs, not the SDK's copy in memory, so a check through this
// also proves the value was saved. A missing record parses as an empty object and fails the
// comparison instead of throwing.
nlohmann::json StoredUser() { return nlohmann::json::parse(engine::Prefs::GetString(Constants::AnalyticsData, "{}")); }

// A parameter that is missing or not a float comes back as -999, far from any duration expected
// here, so the caller's near-check fails rather than reading the wrong variant member.
double FloatParam(const engine::AnalyticsEvent& e, const std::string& key) {
    auto* p = e.Find(key);
    return p && p->IsFloat() ? std::get<double>(p->value) : -999.0;
}

// Plays one device through four launches. Each launch starts from the entries copied out of the
// one before, and the first three sit in their own scopes so that each is gone before the next
// begins. The session number runs 1, 2, 3, 4 across them, and the app version changes at the
// third.
TEST(SdkLaunchScenario, FirstOpenThenLaterLaunchesCountSessionsAndUpdatesOnce) {
    std::vector<engine::PrefEntry> device;
    std::string firstUserId;
    {
        SdkLaunch first;
        EXPECT_TRUE(first.sdk().IsFirstSession());
        EXPECT_EQ(first.RecordTypes(), (std::vector<std::string>{"first_open", "session_start"}));
        EXPECT_EQ(first.RecordsOf("session_start")[0].Data("session_number"), "1");
        EXPECT_EQ(first.RecordsOf("session_start")[0].Data("session_id"), std::to_string(first.sdk().SessionId()));
        EXPECT_EQ(first.RecordsOf("first_open")[0].Data("first_open_time"),
                  std::to_string(first.sdk().GetUserData().FirstTouchTimestamp));
        EXPECT_TRUE(first.h().log().Contains("[INFO]Kelm/Init: Initializing Analytics. IsFirstSession: True Sessions: 1"));
        auto user = StoredUser();
        EXPECT_EQ(user["amount_session"], 1);
        firstUserId = user["user_id"];
        EXPECT_EQ(firstUserId.size(), 36u);
        EXPECT_TRUE(first.h().log().Contains("[INFO]Kelm/Init: User ID: " + firstUserId));
        // The entries are copied while the launch is still alive, because the launch object ends
        // with this block and the next one is seeded from this copy.
        device = first.Prefs();
    }
    {
        SdkLaunch second({device});
        EXPECT_FALSE(second.sdk().IsFirstSession());
        EXPECT_EQ(second.RecordTypes(), (std::vector<std::string>{"session_start"}));
        EXPECT_EQ(second.RecordsOf("session_start")[0].Data("session_number"), "2");
        EXPECT_EQ(StoredUser()["amount_session"], 2);
        EXPECT_EQ(StoredUser()["user_id"], firstUserId);
        device = second.Prefs();
    }
    {
        SdkLaunch updated({device, "1.1.0"});
        auto updates = updated.RecordsOf("app_update");
        ASSERT_EQ(updates.size(), 1u);
        EXPECT_EQ(updates[0].Data("from"), "1.0.0");
        EXPECT_EQ(updates[0].Data("to"), "1.1.0");
        // The update has to be recorded ahead of the launch's other records, session_start
        // included.
        EXPECT_EQ(updated.RecordTypes().front(), "app_update");
        EXPECT_EQ(engine::Prefs::GetString(Constants::AppVersion), "1.1.0");
        device = updated.Prefs();
    }
    SdkLaunch after({device, "1.1.0"});
    // The third launch stored 1.1.0 as the last seen version, so a launch of the same version
    // finds nothing to report. The number 4 below shows that the updating launch counted as
    // session 3.
    EXPECT_TRUE(after.RecordsOf("app_update").empty());
    EXPECT_EQ(after.RecordsOf("session_start")[0].Data("session_number"), "4");
}

// A stored record that cannot be read is logged and replaced; the player keeps
// a usable id rather than an empty one.
TEST(SdkLaunchScenario, CorruptUserRecordIsLoggedAndReplaced) {
    // The text is broken in two ways: the count is a string and the closing brace is missing. It
    // therefore fails as JSON before any field could be read.
    SdkLaunch launch({{{Constants::AnalyticsData, engine::PrefValue::String("{\"amount_session\":\"many\"")}}});
    // A record was present, even though unreadable, so this does not count as a first open. The
    // session count still restarts at 1, which means a count of 1 alone does not imply a first
    // session.
    EXPECT_FALSE(launch.sdk().IsFirstSession());
    bool logged = false;
    for (const auto& l : launch.h().log().Lines())
        if (l.type == engine::LogType::Exception) logged = true;
    EXPECT_TRUE(logged);
    auto user = StoredUser();
    EXPECT_EQ(user["user_id"].get<std::string>().size(), 36u);
    EXPECT_EQ(user["amount_session"], 1);
    EXPECT_TRUE(launch.RecordsOf("first_open").empty());
}

// Counters of a stored record already at the int limit stay there: the launch's
// session and a completed level neither wrap nor stop the record being saved.
TEST(SdkLaunchScenario, CountersAtTheLimitOfAStoredRecordHold) {
    // 2147483647 is the largest 32-bit signed int, so one more increment would overflow. All four
    // counters start there: the launch pushes on amount_session, and the completed level below
    // pushes on the other three.
    const std::string full = "{\"user_id\":\"u\",\"amount_session\":2147483647,\"PlayCount\":2147483647,"
                             "\"Progress\":2147483647,\"SuccessfulLevels\":2147483647}";
    SdkLaunch launch({{{Constants::AnalyticsData, engine::PrefValue::String(full)}}});
    EXPECT_EQ(launch.RecordsOf("session_start")[0].Data("session_number"), "2147483647");
    launch.sdk().LogLevelEvent(1, LevelStatus::Start);
    launch.sdk().LogLevelEvent(1, LevelStatus::Success);
    auto user = StoredUser();
    for (const char* key : {"amount_session", "PlayCount", "Progress", "SuccessfulLevels"})
        EXPECT_EQ(user[key], 2147483647) << key;
}

// 1800 s of foreground play since the last session record make a new session;
// background stays do not count. Going to the background writes a record (and
// so starts the half hour again).
TEST(SdkSessionScenario, NewSessionAfterHalfAnHourOfPlayNotCountingTheBackground) {
    // Time line: 1000 s of play, 1000 s away, 1790 s of play, then 15 s more. The half hour runs
    // from the record written on going to the background, so play reaches 1790 s and then 1805 s,
    // and the switch falls in the last step.
    SdkLaunch launch;
    auto& sdk = launch.sdk();
    const auto firstId = sdk.SessionId();
    launch.h().StepSeconds(1000.0);
    launch.Background(1000.0);
    EXPECT_TRUE(launch.h().log().Contains("[DEBUG]Kelm/HandleApplicationOnBackground: Time spent in background: 1000 seconds"));
    ASSERT_EQ(launch.RecordsOf("session_disrupt").size(), 1u);
    EXPECT_NEAR(std::stod(launch.RecordsOf("session_disrupt")[0].Data("time_spent")), 1000.0, 0.05);

    // This step tells two mistakes apart from the right result. Counting the stay would give 1000
    // + 1790 = 2790 s, and so would failing to restart the half hour at the background record;
    // either would already have made session 2.
    launch.h().StepSeconds(1790.0);  // with the stay counted this would be well past the half hour
    EXPECT_EQ(sdk.GetUserData().AmountSession, 1);
    EXPECT_EQ(sdk.SessionId(), firstId);

    launch.h().StepSeconds(15.0);  // past 1800 s of play; the 5 s check notices
    EXPECT_EQ(sdk.GetUserData().AmountSession, 2);
    EXPECT_NE(sdk.SessionId(), firstId);
    EXPECT_EQ(StoredUser()["amount_session"], 2);
    EXPECT_EQ(launch.h().log().Count("[DEBUG]Kelm/Run: We just switched to a new session. From 1 to 2"), 1);
    auto disrupts = launch.RecordsOf("session_disrupt");
    ASSERT_EQ(disrupts.size(), 2u);
    // The limit is noticed by a check that runs every 5 s, so the time recorded can be up to 5 s
    // over 1800. The extra 0.1 leaves room for whole frames.
    EXPECT_NEAR(std::stod(disrupts[1].Data("time_spent")), 1800.0, 5.1);
    // The next records carry the new session's number.
    sdk.LogGenericEvent("after_switch");
    EXPECT_EQ(launch.records().back().type, "after_switch");
    bool found = false;
    for (const auto& p : launch.records().back().userProperties)
        if (p.Key == "session_number") {
            EXPECT_EQ(p.Value, "2");
            found = true;
        }
    // Without this flag the loop would pass silently if the record carried no session_number at
    // all.
    EXPECT_TRUE(found);
}

// Background time is taken out of a level's duration; a second stay replaces the first.
TEST(SdkSessionScenario, LevelDurationLeavesOutTheLastBackgroundStay) {
    SdkLaunch launch;
    auto& sdk = launch.sdk();
    struct Case {
        std::vector<double> stays;  // background stays between plays of 10 s
        double expected;
    };
    // Only the last stay is subtracted. With stays of 300 and 100 s the clock covers 10 + 300 + 10
    // + 100 + 10 = 430 s, and 430 - 100 leaves 330. With the single stay of 600 s it is 620 - 600
    // = 20.
    for (const Case& c : {Case{{}, 10.0}, Case{{600.0}, 20.0}, Case{{300.0, 100.0}, 330.0}}) {
        SCOPED_TRACE(c.expected);
        sdk.LogLevelEvent(7, LevelStatus::Start);
        launch.h().StepSeconds(10.0);
        for (double stay : c.stays) {
            launch.Background(stay);
            launch.h().StepSeconds(10.0);
        }
        // Drops the start event and whatever the stays logged, so the count of one and the back()
        // below refer to the success event.
        launch.events().Clear();
        sdk.LogLevelEvent(7, LevelStatus::Success);
        ASSERT_EQ(launch.events().Count("level_event"), 1);
        // Whole frames: a step covers at least the seconds asked, at most a frame more.
        EXPECT_NEAR(FloatParam(launch.events().Events().back(), "duration"), c.expected, 0.05 * (1 + c.stays.size()));
    }
    // The three wins were all on level 7, so these counters go up per completed run, not per
    // distinct level.
    EXPECT_EQ(sdk.GetUserData().PlayCount, 3);
    EXPECT_EQ(sdk.GetUserData().SuccessfulLevels, 3);
    EXPECT_EQ(sdk.GetUserData().Progress, 3);
    EXPECT_EQ(sdk.SessionCompletedLevelCount(), 3);
    EXPECT_EQ(StoredUser()["PlayCount"], 3);
}

TEST(SdkSessionScenario, LevelEventCarriesTypedParametersAndTheRecordItsTexts) {
    SdkLaunch launch;
    auto& sdk = launch.sdk();
    // Passes the level as text, an explicit duration and extra parameters of three types. The
    // extras must follow the four standard parameters in the order given here, each keeping its
    // own type.
    sdk.LogLevelEvent(3, "12", LevelStatus::Fail, 0.0f, {{"stage", 2}, {"ratio", 0.5f}, {"name", "oak"}});
    const auto& e = launch.events().Events().back();
    ASSERT_EQ(e.name, "level_event");
    std::vector<std::string> kinds;
    for (const auto& p : e.parameters) kinds.push_back(p.name + ":" + p.TypeName());
    EXPECT_EQ(kinds, (std::vector<std::string>{"progress:int", "level:text", "status:int", "duration:float", "stage:int",
                                               "ratio:float", "name:text"}));
    // The record holds the same values as text: the Fail status reads "0", the float 0.0 reads "0"
    // without decimals, and 0.5 keeps its fraction.
    auto record = launch.RecordsOf("level_event").back();
    EXPECT_EQ(record.Data("level"), "12");
    EXPECT_EQ(record.Data("status"), "0");
    EXPECT_EQ(record.Data("duration"), "0");
    EXPECT_EQ(record.Data("ratio"), "0.5");
    EXPECT_EQ(sdk.SessionCurrentFailedLevelCount(), 1);
}

TEST(SdkSamplingScenario, PercentageZeroNeverSamplesAndHundredAlways) {
    // The store's default is 0 percent: nobody is sampled, nothing is said.
    SdkLaunch launch;
    EXPECT_FALSE(launch.sdk().LineItemSamplingUser());
    EXPECT_FALSE(launch.h().log().Contains("[DEBUG]Kelm/GameConfigFetched: CONGRATS! You have been selected as a line item sampling user"));
    int zero = 0, hundred = 0, half = 0;
    // Each call adds 0 or 1. With independent draws at 50 percent, 200 calls average 100 with a
    // standard deviation near 7, so the bounds 60 and 140 lie more than five deviations out and
    // chance should not fail the test.
    for (int i = 0; i < 200; ++i) {
        zero += Kelm::Core::KelmAnalytics::IsSelectedForSampling(0);
        hundred += Kelm::Core::KelmAnalytics::IsSelectedForSampling(100);
        half += Kelm::Core::KelmAnalytics::IsSelectedForSampling(50);
    }
    EXPECT_EQ(zero, 0);
    EXPECT_EQ(hundred, 200);
    EXPECT_GT(half, 60);
    EXPECT_LT(half, 140);
}

// The launch adds one to the stored count before the mark is judged. A stored 1 becomes session 2
// and keeps the mark; stored 2 and 5 become sessions 3 and 6, where the flag is off and the key
// itself is deleted.
TEST(SdkSamplingScenario, StoredStepbackMarkHoldsForEarlySessionsThenIsCleared) {
    for (int sessionsBefore : {1, 2, 5}) {
        SCOPED_TRACE(sessionsBefore);
        nlohmann::json user = {{"user_id", "u"}, {"amount_session", sessionsBefore}};
        SdkLaunch launch({{{Constants::AnalyticsData, engine::PrefValue::String(user.dump())},
                           {Constants::WasStepbackSamplingUser, engine::PrefValue::Int(1)}}});
        int session = sessionsBefore + 1;  // this launch's number
        EXPECT_EQ(launch.sdk().StepbackSamplingUser(), session < 3);
        EXPECT_EQ(engine::Prefs::HasKey(Constants::WasStepbackSamplingUser), session < 3);
    }
}

TEST(SdkPerformanceScenario, SlowFramesMakeOneRecordPerLevelStart) {
    SdkLaunch launch;
    auto& sdk = launch.sdk();
    auto& ticker = sdk.LowPerformance();
    sdk.LogLevelEvent(7, LevelStatus::Start);
    // Tick takes the frame time in seconds. 1/14 s is 14 fps, below the threshold of 15, while
    // 1/60 s is well above it.
    ticker.Tick(sdk, 1.0f / 14.0f);
    ticker.Tick(sdk, 1.0f / 14.0f);
    ticker.Tick(sdk, 1.0f / 60.0f);
    auto lows = launch.RecordsOf("low_performance");
    ASSERT_EQ(lows.size(), 1u);
    EXPECT_EQ(lows[0].Data("level"), "7");
    EXPECT_EQ(lows[0].Data("threshold"), "15");
    EXPECT_NEAR(std::stod(lows[0].Data("fps")), 14.0, 0.01);
    // Both slow frames are logged, though just the first made a record. The limit of one per level
    // start applies to the record, not to the log line.
    EXPECT_EQ(launch.h().log().Count("[DEBUG]Kelm/Tick: Detected low performance indication"), 2);
    // A new level start allows another record, and the 0.1 s frame (10 fps) uses it.
    sdk.LogLevelEvent(8, LevelStatus::Start);
    ticker.Tick(sdk, 0.1f);
    EXPECT_EQ(launch.RecordsOf("low_performance").size(), 2u);
}

TEST(SdkLaunchScenario, AllZeroAdvertisingIdMeansLimitedTracking) {
    SdkLaunch launch;
    auto& sdk = launch.sdk();
    sdk.SetAdvertisingIdentifier(Kelm::Core::KelmAnalytics::kZeroAdvertisingId);
    EXPECT_TRUE(sdk.IsLAT());
    EXPECT_TRUE(launch.h().log().Contains(
        "[DEBUG]Kelm/SetAdvertisingIdentifier: Set IDFA to 00000000-0000-0000-0000-000000000000 IsLAT: True"));
    sdk.LogGenericEvent("probe");
    const auto& props = launch.records().back().userProperties;
    std::vector<std::string> keys;
    for (const auto& p : props) keys.push_back(p.Key);
    // Compares names and order together, so adding, dropping or moving a user property fails here.
    // The order also matters to the next check, which reads is_lat by its position, index 3.
    EXPECT_EQ(keys, (std::vector<std::string>{"session_id", "session_number", "advertising_id", "is_lat",
                                              "timezone_offset", "free_diskspace", "total_diskspace",
                                              "push_notifications_status", "connection_state", "wifi_state",
                                              "processor_frequency", "processor_count", "processor_type", "avg_fps",
                                              "att_status", "fcm_token", "firebase_instance_id"}));
    EXPECT_EQ(props[3].Value, "1");
    EXPECT_EQ(StoredUser()["advertising_id"], Kelm::Core::KelmAnalytics::kZeroAdvertisingId);
    // An ordinary id given later must switch the limit off again, so the flag follows the latest
    // id.
    sdk.SetAdvertisingIdentifier("38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_FALSE(sdk.IsLAT());
}

}  // namespace
