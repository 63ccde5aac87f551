/*
 * Plays whole start-ups through a GameHarness, stepping frames by hand, and checks when the game
 * leaves GameState::None for GameState::Menu. Two things hold loading back: the consent flow, and
 * the remote-config step, which ends when a fetch reports or ten seconds run out. Whichever
 * finishes last opens the menu, so the scenarios vary their order and the outcome of the fetch.
 * GameHarnessOptions sets the conditions and has to be filled in before the harness is built from
 * it. Other scenarios check which launch a fetched value first counts in and how consent switches
 * analytics.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "economy/OfferManager.h"
#include "game/FirebaseController.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/storage/Prefs.h"
#include "sdk/startup/Kelm.h"
#include "support/GameHarness.h"

namespace {
using burltest::GameHarness;
using burltest::GameHarnessOptions;

// Counts both loading signals so that a scenario can show each one is raised exactly once. The
// lambdas keep the this pointer, so a counter must stay at one address after Watch and be alive
// whenever either event is raised.
struct LoadCounter {
    int loadingFinished = 0;       // GameManager::OnLoadingFinished
    int loadingFinishedEvent = 0;  // static LoadingFinishedEvent
    void Watch(GameManager* game) {
        game->OnLoadingFinished.Subscribe([this] { ++loadingFinished; });
        GameManager::LoadingFinishedEvent.Subscribe([this] { ++loadingFinishedEvent; });
    }
};

TEST(StartUpScenario, ConsentBeforeRemoteStepFinishesLoadingWhenTheFetchReports) {
    GameHarnessOptions o;
    o.remoteValues.reset();  // the fetch waits
    GameHarness g(o);
    LoadCounter count;
    count.Watch(g.game());
    // With consent already given, the fetch is the only thing left that can hold loading back.
    ASSERT_TRUE(Kelm::Core::Kelm::Instance()->InitialConsentFlowCompleted());

    // Two seconds is far below the ten-second limit, so None here means the game is waiting for
    // the fetch.
    g.StepSeconds(2.0);
    EXPECT_EQ(g.state(), GameState::None);
    EXPECT_FALSE(g.game()->LoadFinishedOnStart());
    ASSERT_EQ(g.remote().PendingFetches(), 1);

    // The value arrives as text and ends up as the integer 123. IsReady is checked with no frame
    // in between, so the result has to be handled inside Answer itself.
    g.remote().Answer(engine::RemoteConfigFetchResult::Success({{"OfferMinValue", "123"}}));
    EXPECT_TRUE(g.fetcher()->IsReady);
    g.StepFrames(1);  // the loading gate opens on the next frame
    EXPECT_EQ(g.state(), GameState::Menu);
    EXPECT_EQ(g.offers()->offerMin, 123);  // fetched before loading finished: applied
    // This runs past the ten-second limit, so a timeout that still acted after the fetch had
    // answered would push the counts to 2.
    g.StepSeconds(12.0);
    EXPECT_EQ(count.loadingFinished, 1);
    EXPECT_EQ(count.loadingFinishedEvent, 1);
    EXPECT_EQ(g.log().Count("Set values triggered"), 2);  // once after registering, once after activating
}

TEST(StartUpScenario, RemoteStepBeforeConsentFinishesLoadingAtConsent) {
    GameHarnessOptions o;
    o.holdConsent = true;
    GameHarness g(o);
    LoadCounter count;
    count.Watch(g.game());

    // Remote values keep their default here, so the fetch answers unprompted. The remote step is
    // then over while the state stays None, which leaves consent as the only thing missing.
    g.StepSeconds(3.0);
    EXPECT_TRUE(g.fetcher()->_isCompleted);
    EXPECT_TRUE(g.game()->LoadFinishedOnStart());
    EXPECT_EQ(g.state(), GameState::None);
    EXPECT_FALSE(g.game()->IsLoadingFinished());

    g.CompleteConsent();
    // No frame is stepped after CompleteConsent, so the notice itself must carry the game into the
    // menu.
    EXPECT_EQ(g.state(), GameState::Menu);
    EXPECT_TRUE(g.game()->IsLoadingFinished());
    g.CompleteConsent();  // the SDK's notice comes once; a repeat changes nothing
    g.StepSeconds(12.0);
    EXPECT_EQ(count.loadingFinished, 1);
    EXPECT_EQ(count.loadingFinishedEvent, 1);
}

TEST(StartUpScenario, UnavailableServiceWaitsTheFullTenSecondsOnDefaults) {
    GameHarnessOptions o;
    o.dependency = engine::RemoteConfigDependencyStatus::UnavailableMissing;
    GameHarness g(o);
    // 9.9 seconds stops just short of the limit, and the 0.3 allowed next reaches 10.2, so the
    // menu has to open inside that narrow window.
    g.StepSeconds(9.9);
    EXPECT_EQ(g.state(), GameState::None);
    EXPECT_TRUE(g.RunUntilMenu(0.3));
    EXPECT_TRUE(g.log().Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_FALSE(g.log().Contains("RemoteConfig configured and ready!"));
    EXPECT_FALSE(g.log().Contains("Set values triggered"));
    EXPECT_EQ(g.remote().fetchCount, 0);
    EXPECT_EQ(g.offers()->offerMin, 300);
    EXPECT_EQ(g.offers()->offerMax, 500);
}

TEST(StartUpScenario, TheBundledFileAnswersAtOnceWithTheFetchLines) {
    GameHarnessOptions o;
    o.remoteConfigSource = "";
    GameHarness g(o);
    ASSERT_TRUE(g.RunUntilMenu(1.0));
    for (const char* line : {"Set values triggered", "RemoteConfig configured and ready!", "Fetching data...",
                             "fetch completed!!!!!!!!!", "Fetch completed successfully!"})
        EXPECT_TRUE(g.log().Contains(line)) << line;
    bool loaded = false;
    // rfind with position 0 tests only for a prefix, because the line goes on with a fetch time
    // that differs between runs.
    for (const auto& text : g.log().Texts())
        loaded = loaded || text.rfind("Remote data loaded and ready (last fetch time ", 0) == 0;
    EXPECT_TRUE(loaded);
    EXPECT_EQ(g.remoteConfig().GetValue("OfferMinValue").Source(), engine::RemoteConfigValueSource::Remote);
}

TEST(StartUpScenario, ValuesFetchedAfterLoadingWaitForTheNextLaunch) {
    // Lives outside the inner block because it carries the first launch's preferences into the
    // second.
    std::vector<engine::PrefEntry> device;
    {
        GameHarnessOptions o;
        o.remoteValues.reset();
        GameHarness g(o);
        ASSERT_TRUE(g.RunUntilMenu(11.0));  // the 10-second limit let loading go on
        g.remote().Answer(engine::RemoteConfigFetchResult::Success({{"OfferMinValue", "350"}}));
        EXPECT_TRUE(g.log().Contains("Fetch completed successfully!"));
        // The fetch succeeded, yet 350 stays out of the running game: changing offers after
        // loading would break the rule that values apply at launch.
        EXPECT_EQ(FirebaseController::OfferMinValue, 300);
        EXPECT_EQ(g.offers()->offerMin, 300);
        device = g.Prefs();
    }
    GameHarnessOptions o;
    o.prefsAtStart = device;
    o.remoteValues.reset();  // offline this time: the fetch never answers
    GameHarness g(o);
    ASSERT_TRUE(g.RunUntilMenu(11.0));
    // No fetch answers in this launch, so 350 can only come from the preferences saved by the
    // previous one.
    EXPECT_EQ(FirebaseController::OfferMinValue, 350);
    EXPECT_EQ(g.offers()->offerMin, 350);
}

struct FetchOutcomeCase {
    const char* name;
    engine::RemoteConfigFetchResult result;
    const char* outcomeLine;
    const char* statusLine;
};

// In the throttled case the end time is printed as UTC: 1798765200 seconds is one hour past a UTC
// midnight, hence 01:00:00.
TEST(StartUpScenario, EveryFetchOutcomeIsLoggedAndEndsTheRemoteStep) {
    auto pending = engine::RemoteConfigFetchResult::Success({});
    // A successful result with its status overwritten shows that the two log lines are chosen
    // separately: this case logs a completed fetch and a pending status together.
    pending.status = engine::RemoteConfigFetchStatus::Pending;
    const FetchOutcomeCase cases[] = {
        {"failure", engine::RemoteConfigFetchResult::Failure("down"), "Fetch encountered an error.",
         "Fetch failed for unknown reason"},
        {"canceled", engine::RemoteConfigFetchResult::Canceled(), "Fetch canceled.", "Fetch failed for unknown reason"},
        {"pending", pending, "Fetch completed successfully!", "Latest Fetch call still pending."},
        {"throttled",
         engine::RemoteConfigFetchResult::Throttled(std::chrono::system_clock::time_point(std::chrono::seconds(1798765200))),
         "Fetch encountered an error.", "Fetch throttled until 2027-01-01 01:00:00"},
    };
    for (const auto& c : cases) {
        GameHarnessOptions o;
        o.remoteValues.reset();
        GameHarness g(o);
        // Two frames let start-up begin the fetch before Answer delivers a result to it.
        g.StepFrames(2);
        ASSERT_TRUE(g.remote().Answer(c.result)) << c.name;
        EXPECT_TRUE(g.log().Contains("fetch completed!!!!!!!!!")) << c.name;
        EXPECT_TRUE(g.log().Contains(c.outcomeLine)) << c.name;
        EXPECT_TRUE(g.log().Contains(c.statusLine)) << c.name;
        EXPECT_TRUE(g.fetcher()->IsReady) << c.name;
        // IsReady says the step is over, while _isRemoteFetched says values really came. The menu
        // must then open within 0.1 seconds, about six frames, and not wait for the ten-second
        // limit.
        EXPECT_FALSE(g.fetcher()->_isRemoteFetched) << c.name;
        EXPECT_TRUE(g.RunUntilMenu(0.1)) << c.name;
    }
}

TEST(StartUpScenario, ConsentSwitchesAnalyticsCollection) {
    GameHarnessOptions o;
    o.holdConsent = true;
    o.prefsAtStart = {{"cons", engine::PrefValue::Int(1)}};
    GameHarness g(o);
    g.StepFrames(2);
    EXPECT_TRUE(g.analytics().IsAnalyticsCollectionEnabled());  // stored consent at the dependency check
    // Raising the event directly, with no frame stepped, shows that the collection switch follows
    // within the call.
    Kelm::Core::Kelm::Instance()->OnConsentChanged.Invoke(false);
    EXPECT_FALSE(g.analytics().IsAnalyticsCollectionEnabled());
    Kelm::Core::Kelm::Instance()->OnConsentChanged.Invoke(true);
    EXPECT_TRUE(g.analytics().IsAnalyticsCollectionEnabled());
}

}  // namespace
