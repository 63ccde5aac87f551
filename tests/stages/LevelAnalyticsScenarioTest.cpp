/*
 * Plays levels through a scripted launch and checks the level events the game records, along with
 * the saved level count. One test takes a full level through scraping, cutting and painting by
 * touch, reads the clock at the stage borders, and compares the recorded events with tables of
 * names, types, counts and times. The other turns the scrape stage off and checks how the totals
 * shrink.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "game/GameManager.h"
#include "game/LevelData.h"
#include "game/LevelManager.h"
#include "platform/core/Time.h"
#include "platform/storage/Prefs.h"
#include "stages/CutManager.h"
#include "stages/FinishManager.h"
#include "stages/PaintManager.h"
#include "stages/ScrapeManager.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"

namespace {
using burltest::GameHarness;
using burltest::StageDriver;

// A missing or non-text parameter yields a marker, so the comparison fails with readable output
// where std::get would throw.
std::string Text(const engine::AnalyticsEvent& e, const char* key) {
    auto* p = e.Find(key);
    return p && p->IsText() ? std::get<std::string>(p->value) : "<missing>";
}
long long Int(const engine::AnalyticsEvent& e, const char* key) {
    auto* p = e.Find(key);
    return p && p->IsInt() ? std::get<long long>(p->value) : -999;
}
// The stored type must be floating: a time sent as the integer 0 would read as -999 here and fail
// the cut's check against 0.0.
double Float(const engine::AnalyticsEvent& e, const char* key) {
    auto* p = e.Find(key);
    return p && p->IsFloat() ? std::get<double>(p->value) : -999.0;
}

// Plays one whole level by touch, with the panels' calls made by the driver.
TEST(LevelAnalyticsScenario, OneOrdinaryLevelSendsFiveLevelEventsWithCountsAndStageTimes) {
    GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    // Read before the stage starts, so that the span up to the change to Cut can be set against
    // the time in the scrape's finish event.
    const double t0 = engine::Time::timeAsDouble();
    d.StartScraping();
    const int levelNumber = g.levels()->CurrentLevelIndex;
    const std::string levelName = std::to_string(g.levels()->CurrentLevelInstance.levelData->levelId);
    ASSERT_TRUE(d.ScrapeUntilDone());
    d.Lift();
    ASSERT_TRUE(g.h().RunUntil([&] { return g.state() == GameState::Cut; }, 3.0));
    const double scrapeSeconds = engine::Time::timeAsDouble() - t0;

    ASSERT_TRUE(d.WaitUntilCutAllowed());
    // The finger stays down until Paint begins, because the cut advances only while the button is
    // held.
    g.h().TouchDown(d.CutButtonPoint());
    ASSERT_TRUE(g.h().RunUntil([&] { return g.state() == GameState::Paint; }, 20.0));
    g.h().TouchUp(d.CutButtonPoint());
    const double paintStartedAt = engine::Time::timeAsDouble();

    d.BeginPainting();
    for (int layer = 0; layer < g.paint()->TotalLayerCount(); ++layer) {
        ASSERT_TRUE(d.WaitForLayer(layer));
        d.SprayHold(0.3);
        d.Lift();
        d.ConfirmLayer();
    }
    ASSERT_TRUE(g.h().RunUntil([&] { return g.state() == GameState::Finish; }, 3.0));
    const double paintSeconds = engine::Time::timeAsDouble() - paintStartedAt;

    // Other events are left out; recording order is kept because the tables below are matched by
    // index.
    std::vector<engine::AnalyticsEvent> level;
    for (const auto& e : g.analytics().Events())
        if (e.name == "level_start" || e.name == "level_finish") level.push_back(e);
    ASSERT_EQ(level.size(), 5u);
    const std::vector<std::pair<std::string, std::string>> expected{{"level_start", "ScrapeLevel"},
                                                                    {"level_finish", "ScrapeLevel"},
                                                                    {"level_finish", "NormalLevel"},
                                                                    {"level_start", "PaintingLevel"},
                                                                    {"level_finish", "Painting"}};
    // The count rises twice: between the scrape's start and finish (0 to 1) and between painting's
    // start and finish (1 to 2). The cut's finish and painting's start both carry 1.
    const std::vector<long long> counts{0, 1, 1, 1, 2};
    for (std::size_t i = 0; i < level.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(level[i].name, expected[i].first);
        EXPECT_EQ(Text(level[i], "level_type"), expected[i].second);
        EXPECT_EQ(Int(level[i], "level_number"), levelNumber);
        EXPECT_EQ(Text(level[i], "level_name"), levelName);
        EXPECT_EQ(Text(level[i], "level_random"), "False");
        EXPECT_EQ(Int(level[i], "level_count"), counts[i]);
    }
    EXPECT_EQ(Text(level[1], "result"), "lose");
    EXPECT_EQ(Text(level[2], "result"), "win");
    EXPECT_EQ(Text(level[4], "result"), "win");
    EXPECT_EQ(level[0].Find("time"), nullptr);
    // The scrape and paint stages are timed; the cut's finish carries 0.
    EXPECT_NEAR(Float(level[1], "time"), scrapeSeconds, 2.0 / 60.0);
    EXPECT_DOUBLE_EQ(Float(level[2], "time"), 0.0);
    EXPECT_NEAR(Float(level[4], "time"), paintSeconds, 2.0 / 60.0);
    // The fallback of -1 tells a count that was not saved from a real one.
    EXPECT_EQ(engine::Prefs::GetInt("Level_Count", -1), 2);
    EXPECT_EQ(PellamSDK::Analytics::AnalyticsManager::sInstance->LevelCount(), 2);

    // The finish stage hands over to the menu; the count lives on for the next launch.
    g.finish()->PostFinishGameplay();
    EXPECT_EQ(g.state(), GameState::Menu);
    auto parameters = g.game()->GetLevelParameters();
    EXPECT_EQ(std::get<int>(parameters[2].second), 2);
}

// Without the scrape's start and finish, the five events shrink to one start and two finishes, and
// the count rises once, to 1.
TEST(LevelAnalyticsScenario, WithoutTheScrapeStageALevelCountsOnce) {
    GameHarness g(burltest::ConsentedLaunch({{"SkipScrapeStage", "1"}}));
    ASSERT_TRUE(g.RunUntilMenu());
    ASSERT_TRUE(g.PlayLevel());
    EXPECT_EQ(g.analytics().Count("level_start"), 1);
    EXPECT_EQ(g.analytics().Count("level_finish"), 2);
    EXPECT_EQ(engine::Prefs::GetInt("Level_Count", -1), 1);
}

}  // namespace
