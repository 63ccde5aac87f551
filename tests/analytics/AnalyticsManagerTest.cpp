/*
 * Captures what the analytics facade sends in an in-memory service, then compares event names, key
 * order and typed values. A test logs through the facade and reads the result back from the shared
 * event list, usually its last entry. Two things outlive a single event: the level count, which is
 * also kept in Prefs, and the stage timer, which moves on as the harness steps frames. Event
 * checks therefore depend on the calls and frames that came before them in the same test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "platform/core/GameObject.h"
#include "platform/services/AnalyticsMemoryBackend.h"
#include "platform/storage/Prefs.h"
#include "support/Harness.h"

namespace {
using PellamSDK::Analytics::AnalyticsManager;
using PellamSDK::Analytics::AnalyticsParameters;
using PellamSDK::Analytics::AnalyticsValue;

// One analytics facade in an otherwise empty scene, sending to memory.
class AnalyticsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Boot(); }

    // Kept apart from SetUp so that a test can destroy the facade, change the prefs and start
    // another one in the same scene.
    void Boot() {
        auto* o = h.scene().CreateObject("AnalyticsManager");
        facade = o->AddComponent<AnalyticsManager>();
        facade->analyticsService = &events;
    }

    // Needs at least one event sent before, because back() on an empty list is undefined.
    const engine::AnalyticsEvent& Last() const { return events.Events().back(); }
    // A missing key and a value of another kind both give "<missing>", so a wrong kind shows up as
    // a plain mismatch instead of an exception from std::get.
    static std::string Text(const engine::AnalyticsEvent& e, const std::string& key) {
        auto* p = e.Find(key);
        return p && p->IsText() ? std::get<std::string>(p->value) : "<missing>";
    }
    // The fallback -999 is a value no test here expects, so it cannot pass for a real result.
    static long long Int(const engine::AnalyticsEvent& e, const std::string& key) {
        auto* p = e.Find(key);
        return p && p->IsInt() ? std::get<long long>(p->value) : -999;
    }
    // Accepts the float kind only: a number sent as an integer gives -999.0, so each value check
    // also checks the kind.
    static double Float(const engine::AnalyticsEvent& e, const std::string& key) {
        auto* p = e.Find(key);
        return p && p->IsFloat() ? std::get<double>(p->value) : -999.0;
    }
    // Keeps order and repeats, so comparing the whole list also catches an extra, doubled or
    // misplaced key.
    static std::vector<std::string> Keys(const engine::AnalyticsEvent& e) {
        std::vector<std::string> keys;
        for (const auto& p : e.parameters) keys.push_back(p.name);
        return keys;
    }

    burltest::Harness h;
    engine::AnalyticsMemoryBackend events;
    // Not owned here: the component belongs to its scene object, so Boot has to set this again
    // once that object is destroyed.
    AnalyticsManager* facade = nullptr;
};

// Eight kinds of input end up as three: int and long as integers, float and double as floats, and
// null, bool and string as text. 9000000000 does not fit in 32 bits, so a narrowing on the way
// would show, and 0.25f is exact in binary, so widening it to double changes nothing.
TEST_F(AnalyticsManagerTest, ValueKindsMapOntoTheServiceKindsInArrayOrder) {
    facade->LogGenericEventWithParams("mixed", {{"i", 7},
                                                {"l", 9000000000LL},
                                                {"f", 0.25f},
                                                {"d", 1.5},
                                                {"none", AnalyticsValue()},
                                                {"yes", true},
                                                {"no", false},
                                                {"t", "text"}});
    // An ASSERT, so the test stops here rather than let Last() read an empty list.
    ASSERT_EQ(events.Events().size(), 1u);
    const auto& e = Last();
    EXPECT_EQ(Keys(e), (std::vector<std::string>{"i", "l", "f", "d", "none", "yes", "no", "t"}));
    EXPECT_EQ(Int(e, "i"), 7);
    EXPECT_EQ(Int(e, "l"), 9000000000LL);
    EXPECT_DOUBLE_EQ(Float(e, "f"), 0.25);
    EXPECT_DOUBLE_EQ(Float(e, "d"), 1.5);
    EXPECT_EQ(Text(e, "none"), "null");
    EXPECT_EQ(Text(e, "yes"), "True");
    EXPECT_EQ(Text(e, "no"), "False");
    EXPECT_EQ(Text(e, "t"), "text");
    // Every pair is followed by a comma and a space, the last one included, hence the separator at
    // the end of the expected text.
    EXPECT_TRUE(h.log().Contains(
        "Firebase, parametered log event with key 'mixed' sent. Parameters: [key: i, value: 7], [key: l, value: "
        "9000000000], [key: f, value: 0.25], [key: d, value: 1.5], [key: none, value: null], [key: yes, value: "
        "True], [key: no, value: False], [key: t, value: text], "));
}

// Covers an explicit empty list and the omitted argument. The log check concerns the parametered
// line only.
TEST_F(AnalyticsManagerTest, AnEmptyParameterListSendsTheEventBareAndLogsNothing) {
    facade->LogEvent("bare", {});
    facade->LogGenericEventWithParams("bare2");
    ASSERT_EQ(events.Events().size(), 2u);
    EXPECT_TRUE(events.Events()[0].parameters.empty());
    EXPECT_EQ(events.Events()[1].name, "bare2");
    EXPECT_EQ(h.log().Count("Firebase, parametered log event"), 0);
}

TEST_F(AnalyticsManagerTest, LevelStartSendsTheCountBeforeTheIncrementAndStoresIt) {
    EXPECT_EQ(facade->LevelCount(), 0);
    // Taken as a baseline, since only the saves made by the level event matter below.
    const int saves = h.prefs().SaveCount();
    facade->LogLevelEvent("level_start", 3, "12", true, "ScrapeLevel");
    const auto& e = Last();
    EXPECT_EQ(Keys(e), (std::vector<std::string>{"level_number", "level_name", "level_count", "level_random", "level_type"}));
    EXPECT_EQ(Int(e, "level_number"), 3);
    EXPECT_EQ(Text(e, "level_name"), "12");
    EXPECT_EQ(Int(e, "level_count"), 0);
    EXPECT_EQ(Text(e, "level_random"), "True");
    EXPECT_EQ(Text(e, "level_type"), "ScrapeLevel");
    EXPECT_EQ(facade->LevelCount(), 1);
    // The default -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(engine::Prefs::GetInt("Level_Count", -1), 1);
    EXPECT_EQ(h.prefs().SaveCount(), saves + 1);  // flushed at once
}

TEST_F(AnalyticsManagerTest, TheStoredCountIsReadWhenTheFacadeIsEnabled) {
    // The old facade goes first, so the one made by Boot is the one that finds 41. Its next start
    // sends 41 and stores 42.
    h.scene().DestroyImmediate(facade->gameObject());
    engine::Prefs::SetInt("Level_Count", 41);
    Boot();
    EXPECT_EQ(facade->LevelCount(), 41);
    facade->LogLevelEvent("level_start", 0, "1", false, "PaintingLevel");
    EXPECT_EQ(Int(Last(), "level_count"), 41);
    EXPECT_EQ(engine::Prefs::GetInt("Level_Count", -1), 42);
}

TEST_F(AnalyticsManagerTest, FinishCarriesTheStageTimeAfterTheCallersPairs) {
    facade->LogLevelEvent("level_finish", 1, "1", false, "NormalLevel", {{"result", "win"}});
    EXPECT_EQ(Keys(Last()), (std::vector<std::string>{"level_number", "level_name", "level_count", "level_random",
                                                       "level_type", "result", "time"}));
    EXPECT_DOUBLE_EQ(Float(Last(), "time"), 0.0);  // no timer ran
    EXPECT_EQ(facade->LevelCount(), 0);             // finishes do not count

    // The second round has a start, so the timer runs for exactly one frame. The finish then stops
    // it and sets it back to zero.
    facade->LogLevelEvent("level_start", 1, "1", false, "ScrapeLevel");
    h.StepFrame();
    facade->LogLevelEvent("level_finish", 1, "1", false, "ScrapeLevel", {{"result", "lose"}});
    EXPECT_NEAR(Float(Last(), "time"), h.dt(), 1e-6);  // one frame
    EXPECT_EQ(Text(Last(), "level_random"), "False");
    EXPECT_FALSE(facade->IsStageTimerRunning());
    EXPECT_EQ(facade->StageTime(), 0.0f);
}

// Both starts count, but the second must not reset the timer: the finish reports 30 + 30 = 60
// frames, where a restart would give 30. The tolerance is wider than for one frame to leave room
// for rounding over 60 steps.
TEST_F(AnalyticsManagerTest, ASecondStartKeepsTheRunningTimer) {
    facade->LogLevelEvent("level_start", 1, "1", false, "ScrapeLevel");
    h.StepFrames(30);
    facade->LogLevelEvent("level_start", 1, "1", false, "PaintingLevel");
    h.StepFrames(30);
    facade->LogLevelEvent("level_finish", 1, "1", false, "Painting", {{"result", "win"}});
    EXPECT_NEAR(Float(Last(), "time"), 60 * h.dt(), 1e-4);
    EXPECT_EQ(facade->LevelCount(), 2);
}

TEST_F(AnalyticsManagerTest, AdStageRateUsAndRevenueEventsCarryTheirFixedPairsFirst) {
    facade->LogAdEvent("video_ads_watch", "rewarded", "PopupColorFill", "success", true, {{"level_number", 4}});
    EXPECT_EQ(Keys(Last()), (std::vector<std::string>{"ad_type", "placement", "result", "connection", "level_number"}));
    EXPECT_EQ(Text(Last(), "connection"), "True");
    EXPECT_EQ(Text(Last(), "placement"), "PopupColorFill");

    facade->LogStageEvent("stage", 2, "Cut", 5);
    EXPECT_EQ(Keys(Last()), (std::vector<std::string>{"stage_number", "stage_name", "stage_count"}));
    EXPECT_EQ(Int(Last(), "stage_count"), 5);

    facade->LogRateUsEvent(4);
    EXPECT_EQ(Last().name, "rate_us");
    EXPECT_EQ(Int(Last(), "rate_result"), 4);

    facade->LogAdRevenueEvent(0.0125, "DE", "Simulated", "rewarded-1");
    EXPECT_EQ(Last().name, "purchase");
    EXPECT_EQ(Keys(Last()), (std::vector<std::string>{"value", "currency", "location", "networkName", "adUnitIdentifier"}));
    EXPECT_DOUBLE_EQ(Float(Last(), "value"), 0.0125);
    EXPECT_EQ(Text(Last(), "currency"), "USD");
    // Only a negative revenue is dropped: -1.0 leaves the list at this size, 0.0 adds one event.
    const auto before = events.Events().size();
    facade->LogAdRevenueEvent(-1.0, "DE", "Simulated", "rewarded-1");
    EXPECT_EQ(events.Events().size(), before);
    facade->LogAdRevenueEvent(0.0, "DE", "Simulated", "rewarded-1");  // a zero revenue is still reported
    EXPECT_EQ(events.Events().size(), before + 1);
}

// The count belongs to the facade and not to delivery, so it goes from 0 to 1 although nothing
// receives the event.
TEST_F(AnalyticsManagerTest, WithoutAServiceEventsAreDroppedButTheCountStillMoves) {
    facade->analyticsService = nullptr;
    facade->LogLevelEvent("level_start", 0, "1", false, "ScrapeLevel");
    EXPECT_TRUE(events.Events().empty());
    EXPECT_EQ(facade->LevelCount(), 1);
}

// The static pointer is cleared with the object, so it can be null between two facades.
TEST_F(AnalyticsManagerTest, TheInstanceIsTheLiveFacade) {
    EXPECT_EQ(AnalyticsManager::sInstance, facade);
    h.scene().DestroyImmediate(facade->gameObject());
    EXPECT_EQ(AnalyticsManager::sInstance, nullptr);
}

}  // namespace
