#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoplayBot.h"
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
    const int coinsBefore = g.data().Currency;
    AddAutoplayBot(g.h().scene());
    auto* bot = g.h().scene().FindObjectOfType<AutoplayBot>();
    ASSERT_NE(bot, nullptr);

    ASSERT_TRUE(g.h().RunUntil([&] { return bot->levelsPlayed() >= 2 && g.state() == GameState::Menu; }, 150.0));
    EXPECT_EQ(g.data().CurrentLevel, levelBefore + 2);
    // Both pieces were sold on the offer screen, at no less than the lowest offer each.
    EXPECT_GE(g.data().Currency, coinsBefore + 2 * 300);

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
