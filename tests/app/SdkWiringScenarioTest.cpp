// What the publisher's dashboard sees of a played game: the SDK's level
// events and user record, and the screens' answers as the game's events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/RateUsPanelMiddle.h"
#include "app/AutoplayBot.h"
#include "app/ReviewSheet.h"
#include "app/RunRecorder.h"
#include "game/GameState.h"
#include "platform/storage/Prefs.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"

namespace {

long long IntParam(const engine::AnalyticsEvent& e, const char* name) {
    const auto* p = e.Find(name);
    return p && p->IsInt() ? std::get<long long>(p->value) : -1;
}

nlohmann::json StoredUser() { return nlohmann::json::parse(engine::Prefs::GetString("Kelm.AnalyticsUserData", "{}")); }

// Plays `levels` levels with the bot; false when they did not all finish.
bool BotPlays(burltest::GameHarness& g, int levels) {
    AddAutoplayBot(g.h().scene());
    RunRecorder* recorder = AddRunRecorder(g.h().scene());
    return g.h().RunUntil([&] { return recorder->LevelsFinished() >= levels && recorder->InMenu(); }, 150.0 * levels) &&
           recorder->Stuck().empty();
}

TEST(SdkWiringScenario, EachLevelTheBotPlaysIsOneStartAndOneSuccessInTheSdkRecord) {
    auto o = burltest::ConsentedLaunch({{"OrderLevelFrequency", "100"}});
    burltest::GameHarness g(o);
    ASSERT_TRUE(g.RunUntilMenu());
    ASSERT_TRUE(BotPlays(g, 3));

    // The SDK's level events: the piece starts with its scrape and succeeds once painted.
    std::vector<std::pair<long long, long long>> statusAndStage;
    std::vector<double> durations;
    for (const auto& e : g.analytics().EventsNamed("level_event")) {
        statusAndStage.emplace_back(IntParam(e, "status"), IntParam(e, "stage"));
        if (const auto* d = e.Find("duration"); d && d->IsFloat() && IntParam(e, "status") == 1)
            durations.push_back(std::get<double>(d->value));
    }
    const std::vector<std::pair<long long, long long>> threeLevels{{2, 0}, {1, 2}, {2, 0}, {1, 2}, {2, 0}, {1, 2}};
    EXPECT_EQ(statusAndStage, threeLevels);
    ASSERT_EQ(durations.size(), 3u);
    for (double d : durations) EXPECT_GT(d, 5.0) << "a level takes longer than that to scrape, cut and paint";

    const nlohmann::json user = StoredUser();
    EXPECT_EQ(user["PlayCount"], 3);
    EXPECT_EQ(user["Progress"], 3);
    EXPECT_EQ(user["SuccessfulLevels"], 3);

    // Every sale ends in an accepted offer, after the customers turned down on the way.
    int accepted = 0;
    for (const auto& e : g.analytics().EventsNamed("offer_event")) {
        ASSERT_NE(e.Find("progress"), nullptr);
        ASSERT_NE(e.Find("level"), nullptr);
        ASSERT_NE(e.Find("offer"), nullptr);
        if (IntParam(e, "status") == 1) ++accepted;
    }
    EXPECT_EQ(accepted, 3);
}

TEST(SdkWiringScenario, ALevelWithoutScrapingStartsWithItsCut) {
    burltest::GameHarness g(burltest::ConsentedLaunch({{"SkipScrapeStage", "1"}}));
    ASSERT_TRUE(g.RunUntilMenu());
    ASSERT_TRUE(g.PlayLevel());
    ASSERT_TRUE(g.PlayLevel());
    std::vector<std::pair<long long, long long>> statusAndStage;
    for (const auto& e : g.analytics().EventsNamed("level_event"))
        statusAndStage.emplace_back(IntParam(e, "status"), IntParam(e, "stage"));
    const std::vector<std::pair<long long, long long>> twoLevels{{2, 1}, {1, 2}, {2, 1}, {1, 2}};
    EXPECT_EQ(statusAndStage, twoLevels);
    EXPECT_EQ(StoredUser()["SuccessfulLevels"], 2);
}

}  // namespace

namespace {

TEST(SdkWiringScenario, TheInstallStoreIsFoundAtStartUpAndKept) {
    struct Case {
        const char* installer;
        const char* storedOldName;  // "" none
        const char* stored;
        const char* logged;
    };
    const Case cases[] = {
        {"", "", "Unknown", "Install store: Unknown, not live"},  // side-loaded, as on a desktop or in a browser
        {"com.android.vending", "", "GooglePlay", "Install store: GooglePlay, live"},
        {"com.android.vending", "AmazonAppStore", "", "Install store: AmazonAppStore, live"},  // the older key wins
    };
    for (const Case& c : cases) {
        auto o = burltest::ConsentedLaunch();
        if (*c.storedOldName) o.prefsAtStart.push_back({"BRASKLYTICS_STORENAME", engine::PrefValue::String(c.storedOldName)});
        o.platformSetup = [&c](engine::DefaultPlatformInfo& p) { p.SetInstallerPackage(std::string(c.installer)); };
        burltest::GameHarness g(o);
        ASSERT_TRUE(g.RunUntilMenu());
        EXPECT_EQ(engine::Prefs::GetString("INSTALLED_STORENAME", ""), c.stored) << c.installer;
        EXPECT_EQ(g.log().Count(std::string("[INFO]Kelm/StartUp: ") + c.logged), 1) << c.installer;
    }
}

}  // namespace

namespace {

// The rate-us prompt is due once four levels are done ("rate_us_show_level"):
// by "rate_us_type" the SDK's panel asks first (0) or the store's sheet opens
// at once (any other value). The bot answers whichever comes.
TEST(SdkWiringScenario, TheReviewOpensAfterTheFourthLevelAsItsTypeSays) {
    for (const char* type : {"1", "0"}) {
        SCOPED_TRACE(std::string("rate_us_type ") + type);
        burltest::GameHarness g(burltest::ConsentedLaunch({{"rate_us_type", type}, {"OrderLevelFrequency", "100"}}));
        g.review().SetPresenter([](std::function<void()> closed) { ReviewSheet::Show(std::move(closed)); });
        ASSERT_TRUE(g.RunUntilMenu());
        AutoplayBot* bot = AddAutoplayBot(g.h().scene());
        int panelSeenAt = -1, sheetSeenAt = -1;  // levels done when each first showed
        auto watch = [&] {
            auto* panel = Kelm::UI::RateUS::RateUsPanelMiddle::instance;
            if (panelSeenAt < 0 && panel && panel->IsOpen()) panelSeenAt = bot->levelsPlayed();
            if (sheetSeenAt < 0 && g.h().scene().FindObjectOfType<ReviewSheet>()) sheetSeenAt = bot->levelsPlayed();
        };
        ASSERT_TRUE(g.h().RunUntil(
            [&] {
                watch();
                return bot->levelsPlayed() >= 6 && g.state() == GameState::Menu;
            },
            900.0));
        EXPECT_EQ(engine::Prefs::GetInt("Kelm.RateUsShown", 0), 1);
        if (std::string(type) == "0") {
            // The panel at the menu after level 4; the player's answer is reported.
            EXPECT_EQ(panelSeenAt, 3) << "it opens as level 4 ends, before the bot counts it";
            ASSERT_EQ(g.analytics().Count("rate_us_choice"), 1);
            const bool yes = IntParam(g.analytics().EventsNamed("rate_us_choice")[0], "choice") == 1;
            EXPECT_EQ(sheetSeenAt >= 0, yes) << "the sheet follows a yes only";
        } else {
            EXPECT_EQ(panelSeenAt, -1);
            EXPECT_EQ(sheetSeenAt, 3);
            EXPECT_EQ(g.analytics().Count("rate_us_choice"), 0);
        }
        // Answered and gone: the game went on for two more levels.
        EXPECT_EQ(g.h().scene().FindObjectOfType<ReviewSheet>(), nullptr);
        EXPECT_EQ(g.log().Count("Store review: review sheet shown"), sheetSeenAt >= 0 ? 1 : 0);
    }
}

}  // namespace
