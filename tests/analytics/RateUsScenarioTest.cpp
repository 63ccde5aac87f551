// The rate-us prompt: when it is due, how it shows, what the answers send,
// and the store's review flow with its errors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SdkAnalyticsFixture.h"
#include "analytics/KelmReview.h"
#include "analytics/RateUsPanelMiddle.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "sdk/Constants.h"

namespace {

using analyticstest::SdkLaunch;
using Kelm::Analytics::LevelStatus;
using Kelm::Core::KelmReview;
using Kelm::Internal::Utils::Constants;

// Builds the saved user record an earlier launch would leave. The one level count fills PlayCount,
// SuccessfulLevels and Progress alike, and the launch under test adds a session: User(1, 4) is
// asked in session 2 with 4 levels done.
engine::PrefEntry User(int sessionsBefore, int successfulLevels) {
    nlohmann::json user = {{"user_id", "5b1c7a3e-0000-4000-8000-000000000001"},
                           {"amount_session", sessionsBefore},
                           {"PlayCount", successfulLevels},
                           {"SuccessfulLevels", successfulLevels},
                           {"Progress", successfulLevels}};
    return {Constants::AnalyticsData, engine::PrefValue::String(user.dump())};
}

// Gives -999 when the parameter is absent or not an integer, a value no expectation here uses, so
// either case fails the comparison.
long long IntParam(const engine::AnalyticsEvent& e, const std::string& key) {
    auto* p = e.Find(key);
    return p && p->IsInt() ? std::get<long long>(p->value) : -999;
}

// Each row runs in a launch of its own. The level rule adds up levels from before and now: 3 + 1
// reaches the default of 4, and 30 is still due. The session rule looks at this session's levels:
// with 3 set, session 2 is due after its first level but not after its second.
TEST(RateUsScenario, DecisionFollowsTheLevelRuleOrTheSessionRuleNeverBoth) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> remote;
        int sessionsBefore;      // this launch is one more
        int levelsBefore;        // completed on earlier launches
        int levelsThisSession;   // completed now, before asking
        bool shownBefore;
        bool due;
    };
    // With both rules set nothing is due, even at 10 + 1 levels against a threshold of 4. A
    // threshold of -1 switches its rule off.
    const Case cases[] = {
        {"defaults, 3 levels", {}, 1, 3, 0, false, false},
        {"defaults, the 4th level", {}, 1, 3, 1, false, true},
        {"defaults, long past 4", {}, 5, 30, 0, false, true},
        {"no rule at all", {{"rate_us_show_level", "-1"}}, 1, 10, 1, false, false},
        {"session rule, first level of session 2", {{"rate_us_show_level", "-1"}, {"rate_us_show_session", "3"}}, 1, 0, 1, false, true},
        {"session rule, second level", {{"rate_us_show_level", "-1"}, {"rate_us_show_session", "3"}}, 1, 0, 2, false, false},
        {"session rule, session 4", {{"rate_us_show_level", "-1"}, {"rate_us_show_session", "3"}}, 3, 0, 1, false, false},
        {"both rules set", {{"rate_us_show_level", "4"}, {"rate_us_show_session", "3"}}, 1, 10, 1, false, false},
        {"empty remote text is no override", {{"rate_us_show_level", ""}}, 1, 4, 0, false, true},
        {"shown before", {}, 1, 10, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<engine::PrefEntry> prefs{User(c.sessionsBefore, c.levelsBefore)};
        // The same mark that Show() leaves behind, here as if set by an earlier launch.
        if (c.shownBefore) prefs.push_back({Constants::RateUs, engine::PrefValue::Int(1)});
        SdkLaunch launch({prefs, "1.0.0", true, c.remote});
        // A completed level is a Start followed by a Success. With a count of 0 nothing is logged,
        // and the stored record alone decides.
        for (int i = 0; i < c.levelsThisSession; ++i) {
            launch.sdk().LogLevelEvent(i, LevelStatus::Start);
            launch.sdk().LogLevelEvent(i, LevelStatus::Success);
        }
        EXPECT_EQ(KelmReview::Instance()->ShouldShowThisLevel(), c.due);
    }
}

// No remote values are given, so the line also pins the defaults: type 1, level 4, session -1.
// CurrentSession is 2 because the stored 1 is raised by this launch.
TEST(RateUsScenario, DecisionLogLineNamesEveryInput) {
    SdkLaunch launch({{User(1, 6)}});
    KelmReview::Instance()->ShouldShowThisLevel();
    EXPECT_TRUE(launch.h().log().Contains(
        "[DEBUG]Kelm/ShouldShowThisLevel: Trying to show RateUS: ShowedBefore: False ShowType: 1 ShowLevel: 4 "
        "ShowSession: -1 PlayCount: 6 CurrentSession: 2"));
}

// Type 0: the SDK's panel. Yes: the choice, the animation, then the store sheet.
TEST(RateUsScenario, PanelYesSendsTheChoiceThenOpensTheStoreSheet) {
    // The last option starts the SDK object as well, which requests the review ticket; the frames
    // stepped next let the answer arrive.
    SdkLaunch launch({{User(1, 4)}, "1.0.0", true, {{"rate_us_type", "0"}}, true});
    auto* review = KelmReview::Instance();
    launch.h().StepFrames(3);
    ASSERT_TRUE(launch.kelm().HasReviewInfo()) << "the start-up fetches a ticket";
    ASSERT_TRUE(review->ShouldShowThisLevel());
    review->Show();
    // Set on showing, before the player answers, so a prompt left unanswered is not repeated
    // either.
    EXPECT_EQ(engine::Prefs::GetInt(Constants::RateUs, 0), 1);
    EXPECT_FALSE(review->ShouldShowThisLevel()) << "shown at most once per install";
    auto* panel = review->RateUsPanel;
    ASSERT_TRUE(panel && panel->IsOpen());
    EXPECT_EQ(panel->_reviewText->text(), "Please rate us");
    EXPECT_EQ(panel->titleText->text(), "Like the game?");
    // The review text starts at scale 0 and is at full size half a second after Yes, as checked
    // below.
    EXPECT_FLOAT_EQ(panel->_reviewText->transform().localScale().x, 0.0f);
    auto impressions = launch.RecordsOf("rate_us_impression");
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0].Data("config_show_type"), "0");
    EXPECT_EQ(impressions[0].Data("config_show_level"), "4");

    ASSERT_TRUE(launch.h().Press("_Kelm_RateUsPanelMiddle/RateUsCanvas/Card/YesButton"));
    ASSERT_EQ(launch.events().Count("rate_us_choice"), 1);
    // Session 2 is the stored 1 plus this launch; level 4 comes straight from the stored record.
    const auto choice = launch.events().EventsNamed("rate_us_choice")[0];
    EXPECT_EQ(IntParam(choice, "showed_session"), 2);
    EXPECT_EQ(IntParam(choice, "showed_level"), 4);
    EXPECT_EQ(IntParam(choice, "choice"), 1);
    EXPECT_EQ(launch.RecordsOf("rate_us_choice")[0].Data("choice"), "1");
    EXPECT_EQ(launch.review().SheetsShown(), 0) << "the sheet waits for the panel's animation";
    // The panel is still open 0.5 s after the press and closed at 1.5 s. The sheet is checked only
    // after a few more frames, which the review service needs to answer.
    launch.h().StepSeconds(0.5);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_FLOAT_EQ(panel->_reviewText->transform().localScale().x, 1.0f);
    launch.h().StepSeconds(1.0);
    EXPECT_FALSE(panel->IsOpen());
    launch.h().StepFrames(4);
    EXPECT_EQ(launch.review().SheetsShown(), 1);
    EXPECT_TRUE(launch.kelm().HasReviewInfo()) << "a fresh ticket is fetched for a later review";
    // One request at start-up and one after the finished review.
    EXPECT_EQ(launch.review().RequestCalls(), 2);
}

TEST(RateUsScenario, PanelNoClosesAndSendsTheChoiceWithoutASheet) {
    SdkLaunch launch({{User(1, 4)}, "1.0.0", true, {{"rate_us_type", "0"}}, true});
    auto* review = KelmReview::Instance();
    launch.h().StepFrames(3);
    review->Show();
    ASSERT_TRUE(launch.h().Press("_Kelm_RateUsPanelMiddle/RateUsCanvas/Card/NoButton"));
    EXPECT_FALSE(review->RateUsPanel->IsOpen());
    ASSERT_EQ(launch.events().Count("rate_us_choice"), 1);
    EXPECT_EQ(IntParam(launch.events().EventsNamed("rate_us_choice")[0], "choice"), 0);
    // Longer than the 1.5 s the Yes path needs to close its panel, so a sheet opened late by
    // mistake would show up here.
    launch.h().StepSeconds(2.0);
    EXPECT_EQ(launch.review().SheetsShown(), 0);
}

// Any other type: straight to the store's sheet, no panel, no choice event.
TEST(RateUsScenario, OtherTypesOpenTheStoreSheetDirectly) {
    // The empty remote map leaves rate_us_type at its default of 1, so this covers the direct path
    // without naming a type.
    SdkLaunch launch({{User(1, 4)}, "1.0.0", true, {}, true});
    auto* review = KelmReview::Instance();
    launch.h().StepFrames(3);
    review->Show();
    EXPECT_FALSE(review->RateUsPanel->IsOpen());
    launch.h().StepFrames(4);
    EXPECT_EQ(launch.review().SheetsShown(), 1);
    EXPECT_EQ(launch.events().Count("rate_us_choice"), 0);
    // The impression is sent on this path too, although no panel appears.
    EXPECT_EQ(launch.RecordsOf("rate_us_impression").size(), 1u);
}

// The two launches share process-wide SDK state, so the first sits in its own block: its
// destructor must clear that state before the second launch is built.
TEST(RateUsScenario, ReviewServiceErrorsAreLoggedAndTheFlowGoesOn) {
    {
        SdkLaunch launch;
        // Set before StartKelm, because the start-up itself makes the request; that is why this
        // launch is built without the SDK object.
        launch.review().SetRequestError(engine::ReviewErrorCode::ServiceUnavailable);
        auto& kelm = launch.StartKelm();
        launch.h().StepFrames(3);
        EXPECT_TRUE(launch.h().log().Contains("[ERROR]Kelm/GetReviewInfoAndroid: ServiceUnavailable"));
        EXPECT_FALSE(kelm.HasReviewInfo());
        kelm.StartAndroidReview();  // the start-up's fetch brought no ticket
        EXPECT_TRUE(launch.h().log().Contains("[WARN]Kelm/StartReview: StartReview - No Review Info"));
        launch.h().StepFrames(3);
        EXPECT_EQ(launch.review().LaunchCalls(), 0);
    }
    // Here the request succeeds during start-up, and the error set afterwards hits only the launch
    // of the sheet.
    SdkLaunch launch({{}, "1.0.0", true, {}, true});
    auto& kelm = launch.kelm();
    launch.h().StepFrames(3);
    ASSERT_TRUE(kelm.HasReviewInfo());
    launch.review().SetLaunchError(engine::ReviewErrorCode::NetworkError);
    kelm.StartAndroidReview();
    launch.h().StepFrames(3);
    EXPECT_TRUE(launch.h().log().Contains("[INFO]Kelm/StartReview: StartReview - NetworkError"));
    EXPECT_FALSE(kelm.HasReviewInfo()) << "a ticket is used once, even when the launch fails";
    EXPECT_EQ(launch.review().RequestCalls(), 1) << "no new ticket after a failed review";
}

}  // namespace
