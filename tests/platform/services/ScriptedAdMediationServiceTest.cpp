/*
 * Drives ScriptedAdMediationService through init, load, show and expiry, and checks which notices
 * come out, in what order and in which frame. Loads and shows take their outcome from queued
 * scripts or a default, and the results arrive as the engine steps. The fixture turns each notice
 * into a text line such as "5: load-failed 204", so one vector comparison covers order, timing and
 * content. The last test works without the fixture because it has to destroy the service before
 * the engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/ScriptedAdMediationService.h"

using engine::AdError;
using engine::AdInfo;
using engine::AdReward;
using engine::ScriptedAdMediationService;
using engine::ScriptedLoad;
using engine::ScriptedShow;

namespace {

const std::string kUnit = "rewarded-unit";

// Records every rewarded notice as one line with the frame it arrived in.
class AdMediationFixture : public ::testing::Test {
protected:
    // The handlers capture the fixture and are attached before the test body runs, so even the
    // init notice is recorded.
    void SetUp() override {
        ads_.OnSdkInitialized += [this] { Note("initialized"); };
        ads_.OnRewardedAdLoaded += [this](std::string u, AdInfo i) { Note("loaded " + u + " " + i.networkName); };
        ads_.OnRewardedAdLoadFailed += [this](std::string, AdError e) { Note("load-failed " + std::to_string(e.code)); };
        ads_.OnRewardedAdDisplayed += [this](std::string, AdInfo i) { Note("displayed " + i.placement); };
        ads_.OnRewardedAdDisplayFailed += [this](std::string, AdError e, AdInfo) {
            Note("display-failed " + std::to_string(e.code));
        };
        ads_.OnRewardedAdClicked += [this](std::string, AdInfo) { Note("clicked"); };
        ads_.OnRewardedAdRevenuePaid += [this](std::string, AdInfo i) {
            revenue_.push_back(i);
            Note("revenue");
        };
        ads_.OnRewardedAdReceivedReward += [this](std::string, AdReward r, AdInfo) {
            Note("reward " + r.label + " " + std::to_string(r.amount));
        };
        ads_.OnRewardedAdHidden += [this](std::string, AdInfo) { Note("hidden"); };
        ads_.OnRewardedAdExpired += [this](std::string, AdInfo) { Note("expired"); };
    }
    void Note(const std::string& what) { notices_.push_back(std::to_string(frame_) + ": " + what); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted up before the step, so a notice raised inside the first step is labelled 1,
            // not 0.
            ++frame_;
            engine_.Step(1.0 / 60);
        }
    }

    // Members are destroyed in reverse order, so the service goes before the engine it was stepped
    // by.
    engine::Engine engine_;
    ScriptedAdMediationService ads_;
    std::vector<std::string> notices_;
    std::vector<AdInfo> revenue_;
    int frame_ = 0;
};

TEST_F(AdMediationFixture, LoadsFollowTheScriptInFrames) {
    // With a latency of 2, the service is ready in frame 2; until then the country code is empty.
    ads_.SetInitLatencyFrames(2);
    ads_.SetUserId("af-1");
    ads_.Initialize({"banner", "inter", kUnit});
    EXPECT_FALSE(ads_.IsInitialized());
    EXPECT_EQ(ads_.CountryCode(), "");
    Frames(2);
    EXPECT_TRUE(ads_.IsInitialized());
    EXPECT_EQ(ads_.CountryCode(), "US");

    // The two scripts are used in the order they are queued: first a load without fill, then one
    // that fills.
    ScriptedLoad noFill;
    noFill.fill = false;
    noFill.latencyFrames = 3;
    ads_.QueueLoad(noFill);
    ScriptedLoad fill;
    fill.latencyFrames = 1;
    fill.networkName = "Oakworks";
    ads_.QueueLoad(fill);

    ads_.LoadRewardedAd(kUnit);
    // This call is counted but takes no script. Otherwise the fill would be used up here and the
    // load after the failure could not report Oakworks.
    ads_.LoadRewardedAd(kUnit);  // one load at a time
    Frames(3);
    ads_.LoadRewardedAd(kUnit);
    EXPECT_FALSE(ads_.IsRewardedAdReady(kUnit));
    Frames(1);
    EXPECT_TRUE(ads_.IsRewardedAdReady(kUnit));
    EXPECT_EQ(ads_.LoadCalls(kUnit), 3);
    // The first load starts in frame 2 and fails 3 frames later, in 5. The next starts in 5 and
    // fills after 1 frame, in 6.
    EXPECT_EQ(notices_, (std::vector<std::string>{"2: initialized", "5: load-failed 204", "6: loaded rewarded-unit Oakworks"}));
}

TEST_F(AdMediationFixture, WatchedVideoRewardsBeforeHiddenAndPaysItsRevenue) {
    ScriptedLoad load;
    load.latencyFrames = 1;
    load.revenue = 0.042;
    ads_.QueueLoad(load);
    ScriptedShow show;
    show.watchFrames = 3;
    show.click = true;
    show.reward = {"coins", 2};
    ads_.QueueShow(show);
    ads_.LoadRewardedAd(kUnit);
    Frames(1);
    // Drops the load notice of frame 1, so the list below holds the show alone.
    notices_.clear();
    ads_.ShowRewardedAd(kUnit, "OfferEarnDouble");
    EXPECT_FALSE(ads_.IsRewardedAdReady(kUnit));  // the video is used up
    // The ad counts as showing from the call on, although the displayed notice comes only with the
    // next frame.
    EXPECT_TRUE(ads_.IsShowing(kUnit));
    Frames(5);
    EXPECT_FALSE(ads_.IsShowing(kUnit));
    // Displayed in frame 2, then 3 watch frames lead to 5. The reward must come before hidden in
    // that same frame, so a listener that closes up on hidden already knows about it.
    EXPECT_EQ(notices_, (std::vector<std::string>{"2: displayed OfferEarnDouble", "2: revenue", "3: clicked",
                                                  "5: reward coins 2", "5: hidden"}));
    ASSERT_EQ(revenue_.size(), 1u);
    EXPECT_DOUBLE_EQ(revenue_[0].revenue, 0.042);
    EXPECT_EQ(revenue_[0].revenuePrecision, "exact");
    EXPECT_EQ(ads_.LastShowPlacement(), "OfferEarnDouble");
}

TEST_F(AdMediationFixture, EarlyCloseDisplayFailureAndShowWithoutVideo) {
    ScriptedLoad load;
    load.latencyFrames = 1;
    // The default load serves every load in this test, since none is queued.
    ads_.SetDefaultLoad(load);
    ScriptedShow early;
    early.closeEarly = true;
    early.watchFrames = 2;
    ScriptedShow fails;
    fails.displayFails = true;
    ads_.QueueShow(early);
    ads_.QueueShow(fails);

    ads_.LoadRewardedAd(kUnit);
    Frames(1);
    notices_.clear();
    ads_.ShowRewardedAd(kUnit);
    Frames(3);
    // The placement is empty when the show call names none, hence the blank after "displayed".
    // Revenue is paid even though the early close in frame 4 earns no reward.
    EXPECT_EQ(notices_, (std::vector<std::string>{"2: displayed ", "2: revenue", "4: hidden"}));  // no reward

    ads_.LoadRewardedAd(kUnit);
    Frames(1);
    notices_.clear();
    ads_.ShowRewardedAd(kUnit);
    Frames(2);
    // A failed display gives this one notice only: no revenue and no hidden.
    EXPECT_EQ(notices_, (std::vector<std::string>{"6: display-failed -23"}));

    notices_.clear();
    ads_.ShowRewardedAd(kUnit);  // nothing loaded
    Frames(1);
    EXPECT_EQ(notices_, (std::vector<std::string>{"8: display-failed -24"}));
    // Show calls are counted whether or not an ad could be shown.
    EXPECT_EQ(ads_.ShowCalls(kUnit), 3);
}

TEST_F(AdMediationFixture, RecordsParametersConsentAndExpiry) {
    ads_.SetHasUserConsent(true);
    ads_.SetIsAgeRestrictedUser(false);
    ads_.SetRewardedAdExtraParameter(kUnit, "mCv4b", "20");
    // The later value replaces the earlier one for the same unit and name, while the call list
    // keeps both.
    ads_.SetRewardedAdExtraParameter(kUnit, "mCv4b", "12.5");
    // Wrapped in std::string because any_cast needs the exact stored type; a bare literal would be
    // held as a const char* and the cast below would throw.
    ads_.SetRewardedAdLocalExtraParameter(kUnit, "amazon_ad_response", std::string("bid-7"));
    EXPECT_EQ(ads_.HasUserConsent(), true);
    EXPECT_EQ(ads_.IsAgeRestrictedUser(), false);
    EXPECT_EQ(ads_.ExtraParameter(kUnit, "mCv4b"), "12.5");
    EXPECT_EQ(ads_.ExtraParameterCalls().size(), 2u);
    EXPECT_FALSE(ads_.ExtraParameter("other", "mCv4b"));
    ASSERT_NE(ads_.LocalExtraParameter(kUnit, "amazon_ad_response"), nullptr);
    EXPECT_EQ(std::any_cast<std::string>(*ads_.LocalExtraParameter(kUnit, "amazon_ad_response")), "bid-7");

    ads_.LoadRewardedAd(kUnit);
    Frames(2);
    ads_.ExpireRewarded(kUnit);
    EXPECT_FALSE(ads_.IsRewardedAdReady(kUnit));
    // No frame is stepped after ExpireRewarded, so the notice has to be raised inside that call.
    EXPECT_EQ(notices_.back(), "2: expired");
}

TEST(ScriptedAdMediationLifetime, NoNoticeAfterTheServiceIsGone) {
    // The engine sits outside the block so that it outlives the service, whose load is still
    // pending when the block ends.
    engine::Engine e;
    int notices = 0;
    {
        ScriptedAdMediationService ads;
        ads.OnRewardedAdLoaded += [&](std::string, AdInfo) { ++notices; };
        ads.LoadRewardedAd(kUnit);
    }
    for (int i = 0; i < 5; ++i) e.Step(1.0 / 60);  // must not touch the dead service
    EXPECT_EQ(notices, 0);
}

}  // namespace
