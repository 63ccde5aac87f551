#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/DefaultPlatformInfo.h"
#include "platform/services/ScriptedConsentFormService.h"
#include "platform/services/ScriptedDebugConsoleService.h"
#include "platform/services/ScriptedHapticsService.h"
#include "platform/services/ScriptedHeaderBiddingService.h"
#include "platform/services/ScriptedPushMessagingService.h"
#include "platform/services/ScriptedReviewService.h"
#include "platform/services/ScriptedSocialService.h"

using namespace engine;

namespace {

// Holds the engine for tests that wait on callbacks. Services are locals of each test, so they are
// destroyed before it.
class ServicesFixture : public ::testing::Test {
protected:
    // Steps frames until pred holds; returns the frames it took (-1: never).
    int FramesUntil(const std::function<bool()>& pred, int limit = 30) {
        // The predicate is checked only after a step, so a condition that already holds still
        // costs one frame and returns 1. With the default limit the wait ends after 30 frames.
        for (int i = 1; i <= limit; ++i) {
            engine_.Step(1.0 / 60);
            if (pred()) return i;
        }
        return -1;
    }
    Engine engine_;
};

TEST_F(ServicesFixture, ConsentFormRequiredFlow) {
    ScriptedConsentFormService cmp;
    cmp.SetStatusAfterUpdate(ConsentStatus::Required);
    cmp.SetLatencyFrames(2);
    // The outer optional tells whether the callback ran, the inner one whether it brought an
    // error. An empty inner value in a filled outer one is therefore a successful answer.
    std::optional<std::optional<ConsentFormError>> update, form;
    cmp.RequestConsentInfoUpdate(false, [&](std::optional<ConsentFormError> e) { update = e; });
    EXPECT_EQ(cmp.Status(), ConsentStatus::Unknown);
    EXPECT_EQ(FramesUntil([&] { return update.has_value(); }), 2);
    EXPECT_FALSE(*update);
    EXPECT_EQ(cmp.Status(), ConsentStatus::Required);
    EXPECT_EQ(cmp.LastUnderAgeTag(), false);

    cmp.LoadAndShowConsentFormIfRequired([&](std::optional<ConsentFormError> e) { form = e; });
    // The form has the same latency of 2 frames as the update, and answering it moves the status
    // from Required to Obtained.
    EXPECT_EQ(FramesUntil([&] { return form.has_value(); }), 2);
    EXPECT_EQ(cmp.ConsentFormsShown(), 1);
    EXPECT_EQ(cmp.Status(), ConsentStatus::Obtained);

    // Not required any more: no form, still one answer.
    form.reset();
    cmp.LoadAndShowConsentFormIfRequired([&](std::optional<ConsentFormError> e) { form = e; });
    // Even with no form to show the callback must run, or a caller waiting for it would hang.
    EXPECT_GT(FramesUntil([&] { return form.has_value(); }), 0);
    EXPECT_EQ(cmp.ConsentFormsShown(), 1);
}

TEST_F(ServicesFixture, ConsentFormErrorsCarryCodeAndHappenOnce) {
    ScriptedConsentFormService cmp;
    // The error is armed for one update only. Both requests go out before any frame runs, so the
    // first gets the error and the second succeeds.
    cmp.FailNextUpdate({3, "network"});
    std::vector<std::optional<ConsentFormError>> answers;
    auto record = [&](std::optional<ConsentFormError> e) { answers.push_back(e); };
    cmp.RequestConsentInfoUpdate(false, record);
    cmp.RequestConsentInfoUpdate(false, record);
    FramesUntil([&] { return answers.size() == 2; });
    // ASSERT stops the test here, since the lines below index both answers.
    ASSERT_EQ(answers.size(), 2u);
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(answers[0]->code, 3);
    EXPECT_EQ(answers[0]->message, "network");
    EXPECT_FALSE(answers[1]);
    EXPECT_STREQ(ConsentStatusName(ConsentStatus::NotRequired), "NotRequired");
}

TEST_F(ServicesFixture, ReviewTicketIsUsedOnce) {
    ScriptedReviewService review;
    std::optional<ReviewInfo> info;
    review.RequestReviewFlow([&](ReviewErrorCode c, std::optional<ReviewInfo> i) {
        EXPECT_EQ(c, ReviewErrorCode::NoError);
        info = i;
    });
    // The ticket is dereferenced below, so the test cannot go on without it.
    ASSERT_GT(FramesUntil([&] { return info.has_value(); }), 0);
    std::vector<ReviewErrorCode> launches;
    review.LaunchReviewFlow(*info, [&](ReviewErrorCode c) { launches.push_back(c); });
    review.LaunchReviewFlow(*info, [&](ReviewErrorCode c) { launches.push_back(c); });
    FramesUntil([&] { return launches.size() == 2; });
    // Both launches use the same ticket: the first opens the sheet, the second is refused as an
    // invalid request and shows nothing, which leaves the sheet count at 1.
    EXPECT_EQ(launches, (std::vector<ReviewErrorCode>{ReviewErrorCode::NoError, ReviewErrorCode::InvalidRequest}));
    EXPECT_EQ(review.SheetsShown(), 1);

    review.SetRequestError(ReviewErrorCode::StoreNotFound);
    std::optional<ReviewErrorCode> code;
    // Starts as true so that only the callback can turn it false.
    bool hadInfo = true;
    review.RequestReviewFlow([&](ReviewErrorCode c, std::optional<ReviewInfo> i) {
        code = c;
        hadInfo = i.has_value();
    });
    FramesUntil([&] { return code.has_value(); });
    EXPECT_EQ(code, ReviewErrorCode::StoreNotFound);
    EXPECT_FALSE(hadInfo);
    EXPECT_STREQ(ReviewErrorCodeName(*code), "StoreNotFound");
}

TEST_F(ServicesFixture, HeaderBiddingAnswersFromScript) {
    ScriptedHeaderBiddingService bids;
    ScriptedBid fail;
    fail.ok = false;
    fail.errorCode = 7;
    fail.latencyFrames = 1;
    // Only one bid is queued, so the first request fails with code 7 and the second falls back to
    // the default bid, which succeeds at a price of 5.0.
    bids.QueueBid(fail);
    std::vector<BidResult> answers;
    bids.RequestVideoBid(320, 480, "slot-1", [&](const BidResult& r) { answers.push_back(r); });
    bids.RequestVideoBid(320, 480, "slot-1", [&](const BidResult& r) { answers.push_back(r); });
    // No answer may come from inside the request call itself.
    EXPECT_TRUE(answers.empty());
    FramesUntil([&] { return answers.size() == 2; });
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[0].ok);
    EXPECT_EQ(answers[0].errorCode, 7);
    EXPECT_TRUE(answers[1].ok);
    EXPECT_DOUBLE_EQ(answers[1].price, 5.0);
    EXPECT_EQ(answers[1].slotId, "slot-1");
    // Requests are logged whether their bid succeeds or fails.
    ASSERT_EQ(bids.Requests().size(), 2u);
    EXPECT_EQ(bids.Requests()[0].height, 480);
}

TEST_F(ServicesFixture, SocialInitSucceedsOrFails) {
    for (bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds);
        ScriptedSocialService social;
        social.SetInitSucceeds(succeeds);
        bool done = false;
        social.Init([&] { done = true; });
        EXPECT_FALSE(social.IsInitialized());
        // The callback runs after a failed init as well. It says only that init has ended;
        // IsInitialized tells how.
        EXPECT_GT(FramesUntil([&] { return done; }), 0);
        EXPECT_EQ(social.IsInitialized(), succeeds);
    }
}

TEST_F(ServicesFixture, PushTokenArrivesAfterStart) {
    ScriptedPushMessagingService push;
    push.SetStartToken("tok-1");
    std::vector<std::string> tokens;
    std::vector<std::string> messages;
    push.OnTokenReceived += [&](std::string t) { tokens.push_back(t); };
    push.OnMessageReceived += [&](PushMessage m) { messages.push_back(m.messageId); };
    push.Start();
    push.Start();  // once started, a second start issues nothing new
    // More than 1 means the token does not come with the very first step after the start.
    EXPECT_GT(FramesUntil([&] { return !tokens.empty(); }), 1);
    // The predicate never holds, so this simply runs 5 more frames, giving a wrong second token
    // time to show up.
    FramesUntil([] { return false; }, 5);
    EXPECT_EQ(tokens, std::vector<std::string>{"tok-1"});
    // Issued tokens and delivered messages reach the handlers at once: the checks below run
    // without a step.
    push.IssueToken("tok-2");
    push.Deliver(PushMessage{"m-1", "", "", "", {}});
    EXPECT_EQ(tokens.back(), "tok-2");
    EXPECT_EQ(messages, std::vector<std::string>{"m-1"});
}

TEST(ScriptedHapticsServiceTest, GlobalSwitchSilencesPresets) {
    ScriptedHapticsService haptics;
    haptics.PlayPreset(4);
    haptics.SetHapticsEnabled(false);
    haptics.PlayPreset(6);
    haptics.SetHapticsEnabled(true);
    haptics.PlayPreset(0);
    haptics.PlayPreset(-1);  // "none"
    haptics.PlayPreset(9);   // no such preset
    // Every request is logged, even when it is silenced or names no preset. Of the five, 6 falls
    // while the switch is off and -1 and 9 are not presets, so only 4 and 0 are played.
    EXPECT_EQ(haptics.Requested(), (std::vector<int>{4, 6, 0, -1, 9}));
    EXPECT_EQ(haptics.Played(), (std::vector<int>{4, 0}));
}

TEST(ScriptedDebugConsoleServiceTest, TesterDrivesOptionsByName) {
    int level = 0;
    bool skip = false;
    int presses = 0;
    std::string note = "hi";
    auto container = std::make_shared<DebugOptionContainer>("SROptions");
    // The options read and write the test's own locals through these lambdas, so a change made in
    // the console can be checked directly on the variable.
    container->AddOption(DebugOption::Toggle("SkipScrapeStage", [&] { return skip; }, [&](bool v) { skip = v; }));
    auto number = DebugOption::Number("LevelCount", [&] { return double(level); },
                                      [&](double v) { level = static_cast<int>(v); });
    number.minimum = 0;
    number.maximum = 40;
    container->AddOption(number);
    container->AddOption(DebugOption::Button("TryShowRewarded", [&] { ++presses; }, "Ads"));
    // Given a getter but no setter, which is what makes this option read-only.
    container->AddOption(DebugOption::Text("Version", [&] { return note; }));
    int relists = 0;
    // Attached after the four options above, so their adds are not counted.
    container->OnOptionsChanged += [&] { ++relists; };

    ScriptedDebugConsoleService console;
    console.AddOptionContainer(container);
    console.AddOptionContainer(container);  // once only
    // Adding the same container twice must not list its options twice. They appear in the order
    // they were added, so index 2 is the button.
    ASSERT_EQ(console.AllOptions().size(), 4u);
    EXPECT_EQ(console.AllOptions()[2]->name, "TryShowRewarded");

    EXPECT_TRUE(console.SetToggle("SkipScrapeStage", true));
    EXPECT_TRUE(skip);
    // An out-of-range value is still accepted: 99 is cut to the maximum of 40 and the call returns
    // true.
    EXPECT_TRUE(console.SetNumber("LevelCount", 99));
    EXPECT_EQ(level, 40);  // clamped to the option's range
    EXPECT_EQ(console.NumberValue("LevelCount"), 40.0);
    EXPECT_TRUE(console.Press("TryShowRewarded"));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(console.TextValue("Version"), "hi");
    EXPECT_FALSE(console.SetText("Version", "x"));  // read-only
    EXPECT_FALSE(console.Press("LevelCount"));      // wrong kind
    EXPECT_FALSE(console.Press("Nope"));

    // An option that removes itself when pressed.
    container->AddOption(DebugOption::Button("Once", [&] { container->RemoveOption("Once"); }));
    EXPECT_TRUE(console.Press("Once"));
    EXPECT_EQ(console.FindOption("Once"), nullptr);
    // One notice for adding "Once" and one for its removal.
    EXPECT_EQ(relists, 2);

    EXPECT_TRUE(console.IsTriggerEnabled());
    console.SetTriggerEnabled(false);
    console.SetTriggerEnabled(false);
    // Setting the switch to the value it already has is not counted as a change.
    EXPECT_EQ(console.TriggerChanges(), 1);
    // One removal is enough, although the container was handed in twice.
    console.RemoveOptionContainer(container);
    EXPECT_TRUE(console.AllOptions().empty());
}

TEST(DefaultPlatformInfoTest, FactsAreSettableAndAdvertisingIdComesThroughMainThread) {
    Engine e;
    DefaultPlatformInfo info;
    EXPECT_EQ(info.PlatformName(), "android");
    EXPECT_FALSE(info.AppVersion().empty());
    info.SetLocale(std::nullopt);
    info.SetInstallerPackage("com.android.vending");
    info.SetScreen(1600, 2560, 320);
    info.SetAdvertisingId("38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_FALSE(info.Locale());
    EXPECT_EQ(info.InstallerPackage(), "com.android.vending");
    EXPECT_EQ(info.ScreenWidth(), 1600);
    std::optional<std::string> id;
    info.RequestAdvertisingId([&](std::string v) { id = v; });
    // The callback must not run inside the request; a single engine step delivers the id.
    EXPECT_FALSE(id);
    e.Step(1.0 / 60);
    EXPECT_EQ(id, "38400000-8cf0-11bd-b23e-10b96e40000d");
}

}  // namespace
