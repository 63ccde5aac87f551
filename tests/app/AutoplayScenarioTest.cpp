#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AutoplayBot.h"
#include "app/RunRecorder.h"
#include "app/RunSummary.h"
#include "platform/core/Time.h"
#include "platform/storage/Prefs.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "stages/ScrapeManager.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"

namespace {

// The headless demo: the bot plays whole levels through every stage by touch.
TEST(AutoplayScenario, TheBotPlaysTwoLevelsThroughEveryStageByTouch) {
    burltest::GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    const int levelBefore = g.data().CurrentLevel;
    long long earned = 0;  // the bot also spends in the shops: count what came in
    g.data().OnCurrencyChanged.Subscribe([&](int from, int to) { earned += std::max(0, to - from); });
    AddAutoplayBot(g.h().scene());
    auto* bot = g.h().scene().FindObjectOfType<AutoplayBot>();
    ASSERT_NE(bot, nullptr);

    ASSERT_TRUE(g.h().RunUntil([&] { return bot->levelsPlayed() >= 2 && g.state() == GameState::Menu; }, 150.0));
    EXPECT_EQ(g.data().CurrentLevel, levelBefore + 2);
    // Both pieces were sold on the offer screen, at no less than the lowest offer each.
    EXPECT_GE(earned, 2 * 300);

    // The stages were played, not skipped: each ended through its own rule.
    std::vector<std::string> flow;
    for (const auto& e : g.analytics().Events())
        if (e.name == "level_start" || e.name == "level_finish") {
            auto* type = e.Find("level_type");
            flow.push_back(e.name + ":" + (type && type->IsText() ? std::get<std::string>(type->value) : "?"));
        }
    const std::vector<std::string> oneLevel{"level_start:ScrapeLevel", "level_finish:ScrapeLevel",
                                            "level_finish:NormalLevel", "level_start:PaintingLevel",
                                            "level_finish:Painting"};
    std::vector<std::string> twoLevels = oneLevel;
    twoLevels.insert(twoLevels.end(), oneLevel.begin(), oneLevel.end());
    EXPECT_EQ(flow, twoLevels);
    EXPECT_GE(g.scrape()->PaintPercentage(), 0.99f);

    for (const char* line : {"Autoplay: holding the laser button", "Autoplay: confirmed layer 1",
                             "Autoplay: accepted an offer", "Autoplay: took the coins",
                             "Autoplay: level done (1 played)", "Autoplay: level done (2 played)"})
        EXPECT_TRUE(g.h().log().Contains(line)) << line;
}

}  // namespace

namespace {

struct RunResult {
    RunRecorder::Tally tally;
    int coins = 0;
    std::string save;
    std::string summary;  // the JSON line `--levels` prints
};

// A whole run as `burl --autoplay --levels N` plays it, with the bot and the tally on the scene.
RunResult PlayRun(int levels, std::uint64_t seed) {
    auto o = burltest::ConsentedLaunch({{"OrderLevelFrequency", "2"}});
    o.seed = seed;
    burltest::GameHarness g(o);
    AddAutoplayBot(g.h().scene());
    RunRecorder* recorder = AddRunRecorder(g.h().scene());
    EXPECT_TRUE(g.h().RunUntil([&] { return recorder->LevelsFinished() >= levels && recorder->InMenu(); },
                               120.0 * levels));
    if (!recorder->Stuck().empty()) {
        std::string last;  // what the bot did last, to see where it hangs
        for (const std::string& line : g.log().Texts()) last += line + "\n";
        ADD_FAILURE() << "stuck in " << recorder->Stuck() << "\n" << last.substr(last.size() > 3000 ? last.size() - 3000 : 0);
    }
    return {recorder->tally(), recorder->Coins(), engine::Prefs::GetString("SaveData", ""),
            burl::RunSummaryJson(*recorder, engine::Time::frameCount(), 1.0)};
}

TEST(AutoplayRunScenario, ARunTalliesWhatWasPlayedAndTheSameSeedReplaysIt) {
    const RunResult a = PlayRun(4, 7);
    const RunRecorder::Tally& t = a.tally;
    EXPECT_EQ(t.LevelsFinished(), 4);
    EXPECT_GE(t.orderLevels + t.generalLevels + t.premiumLevels, 4);
    // Every level went through each stage once; the menu came back after each.
    for (const char* state : {"Scrape", "Cut", "Paint", "Finish"}) EXPECT_EQ(t.statesVisited.at(state), 4) << state;
    EXPECT_EQ(t.statesVisited.at("Menu"), 5);
    EXPECT_GE(t.chestRoomVisits, 1);  // every third level
    EXPECT_GT(t.coinsEarned, 4 * 300);  // four sales at no less than the lowest offer
    EXPECT_EQ(a.coins, t.coinsAtStart + t.coinsEarned - t.coinsSpent);
    // The saved record holds the coins at the end.
    EXPECT_NE(a.save.find("\"currency\":" + std::to_string(a.coins)), std::string::npos) << a.save.substr(0, 400);

    // Every frame after loading was timed under the state it was played in; the
    // summary gives each state's middle, 99th percentile and dearest frame.
    const auto summary = nlohmann::json::parse(a.summary);
    EXPECT_EQ(t.frameCosts.size(), 5u);
    double dearest = 0.0;
    for (const char* state : {"Menu", "Scrape", "Cut", "Paint", "Finish"}) {
        SCOPED_TRACE(state);
        ASSERT_TRUE(t.frameCosts.count(state));
        const engine::FrameCostTally& c = t.frameCosts.at(state);
        EXPECT_GT(c.frames(), 60);
        EXPECT_GT(c.max(), 0.0);
        EXPECT_LE(c.Percentile(0.5), c.Percentile(0.99));
        EXPECT_LE(c.Percentile(0.99), c.max());
        dearest = std::max(dearest, c.max());
        const auto& row = summary.at("frameMs").at(state);
        EXPECT_EQ(row.at("frames").get<long long>(), c.frames());
        EXPECT_NEAR(row.at("p99").get<double>(), c.Percentile(0.99) * 1000.0, 0.0005);
        EXPECT_NEAR(row.at("max").get<double>(), c.max() * 1000.0, 0.0005);
    }
    ASSERT_EQ(t.slowestFrames.size(), RunRecorder::kSlowestKept);
    EXPECT_DOUBLE_EQ(t.slowestFrames.front().cost.cpu, dearest);
    for (std::size_t i = 1; i < t.slowestFrames.size(); ++i)
        EXPECT_GE(t.slowestFrames[i - 1].cost.cpu, t.slowestFrames[i].cost.cpu);
    EXPECT_EQ(summary.at("slowestFrames").size(), RunRecorder::kSlowestKept);
    EXPECT_EQ(summary.at("slowestFrames")[0].at("frame").get<long long>(), t.slowestFrames.front().frame);

    const RunResult b = PlayRun(4, 7);
    EXPECT_EQ(b.tally.statesVisited, t.statesVisited);
    EXPECT_EQ(b.tally.generalLevels, t.generalLevels);
    EXPECT_EQ(b.tally.orderLevels, t.orderLevels);
    EXPECT_EQ(b.tally.coinsEarned, t.coinsEarned);
    EXPECT_EQ(b.tally.coinsSpent, t.coinsSpent);
    EXPECT_EQ(b.tally.chestsOpened, t.chestsOpened);
    EXPECT_EQ(b.save, a.save);
}

// Without a bot nothing presses Play: the tally names the state the run hangs in.
TEST(AutoplayRunScenario, ALevelThatCannotFinishIsReportedStuckWithItsState) {
    {
        burltest::GameHarness g(burltest::ConsentedLaunch());
        ASSERT_TRUE(g.RunUntilMenu());
        RunRecorder* recorder = AddRunRecorder(g.h().scene());
        g.StepSeconds(RunRecorder::kMenuTimeLimit - 1.0);
        EXPECT_EQ(recorder->Stuck(), "");
        g.StepSeconds(2.0);
        EXPECT_EQ(recorder->Stuck(), "Menu");
    }

    burltest::GameHarness h(burltest::ConsentedLaunch());
    ASSERT_TRUE(h.RunUntilMenu());
    RunRecorder* second = AddRunRecorder(h.h().scene());
    h.game()->StartGameplay();  // a level begins, and no finger scrapes
    h.StepSeconds(RunRecorder::kLevelTimeLimit + 1.0);
    EXPECT_EQ(second->Stuck(), "Scrape");
    EXPECT_EQ(second->LevelsFinished(), 0);
}

}  // namespace
