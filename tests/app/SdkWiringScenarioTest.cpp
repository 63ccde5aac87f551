// What the publisher's dashboard sees of a played game: the SDK's level
// events and user record, and the screens' answers as the game's events.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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
#include "support/BurlProgram.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"
#include "support/TempDir.h"

namespace {

long long IntParam(const engine::AnalyticsEvent& e, const char* name) {
    const auto* p = e.Find(name);
    return p && p->IsInt() ? std::get<long long>(p->value) : -1;
}

int CountLines(const std::string& text, const std::string& line) {
    int n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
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

namespace {

// The whole program, as a publisher's test device plays it: thirty seeded
// levels with tuning that makes dye run out (and refills too dear to pay).
TEST(SdkWiringScenario, ThirtyLevelsReachTheDashboardWithEveryVideoPlacement) {
    namespace fs = std::filesystem;
    burltest::TempDir dir{"burl-thirty"};
    const fs::path data = dir.path / "data", tuning = dir.path / "tuning.json";
    {
        std::ofstream f(tuning);
        f << R"({"ReduceColorAmount": "60", "PaletteRefillCost": "100000", "OrderAcceptWithRewarded": "1"})";
    }
    const fs::path out = dir.path / "out.txt";
    const int status = burltest::RunBurlProgram({"--headless", "--autoplay", "--levels", "30", "--seed", "1",
                                                 "--remote-config", tuning.string(), "--data-dir", data.string()},
                                                out, 300);
    const std::string text = burltest::ReadFile(out);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text.substr(text.size() > 3000 ? text.size() - 3000 : 0);

    std::map<std::string, int> events;
    std::ifstream analytics(data / "analytics.jsonl");
    for (std::string line; std::getline(analytics, line);) ++events[nlohmann::json::parse(line).value("name", "")];
    EXPECT_EQ(events["level_event"], 60);  // a start and a success a level
    for (const char* name : {"offer_event", "order_event", "no_thanks_event"}) EXPECT_GE(events[name], 1) << name;
    EXPECT_GE(events["WoodStoreBuy"] + events["SprayStoreBuy"] + events["BrushStoreBuy"], 1);

    // What the device keeps: the SDK's level count, the prompt shown once, the store it came from.
    const int dumped = burltest::RunBurlProgram({"prefs", "dump", "--data-dir", data.string()}, dir.path / "prefs.json", 60);
    ASSERT_TRUE(WIFEXITED(dumped) && WEXITSTATUS(dumped) == 0);
    const auto prefs = nlohmann::json::parse(burltest::ReadFile(dir.path / "prefs.json"));
    const auto user = nlohmann::json::parse(prefs.value("Kelm.AnalyticsUserData", std::string("{}")));
    for (const char* key : {"PlayCount", "Progress", "SuccessfulLevels"}) EXPECT_EQ(user.value(key, -1), 30) << key;
    EXPECT_EQ(prefs.value("Kelm.RateUsShown", 0), 1);
    EXPECT_EQ(prefs.value("INSTALLED_STORENAME", ""), "Unknown");
    EXPECT_EQ(CountLines(text, "Store review: review sheet shown"), 1);

    // Every placement a player is offered a video at, counted in the summary.
    const auto summary = nlohmann::json::parse(text.substr(text.rfind("{\"levels\"")));
    const auto& placements = summary["videosByPlacement"];
    int sum = 0;
    for (const char* placement : {"StoreColorFill", "PopupColorFill", "ChestRoom", "StoreFreeGold", "OfferEarnDouble",
                                  "OrderRewarded"}) {
        EXPECT_GE(placements.value(placement, 0), 1) << placement << " in " << placements.dump();
        sum += placements.value(placement, 0);
    }
    EXPECT_EQ(sum, summary["videosWatched"].get<int>()) << placements.dump();
}

}  // namespace
