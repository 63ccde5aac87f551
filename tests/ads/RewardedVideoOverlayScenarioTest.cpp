/*
 * Runs rewarded videos through the on-screen overlay and checks both the answer the caller gets
 * and what the player sees. PlayOnScreen makes the scripted ad network open the overlay, whose
 * watched and clicked flags travel back through `done` to the callback given to ShowRewarded. Each
 * test closes one video early and then watches a second to the end in the same game, so a new
 * video has to be loaded in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/AdsGame.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/RewardedVideoOverlay.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using adstest::AdsGame;
using adstest::Answers;

namespace {

// The window's way to play a video: full screen, the player decides.
void PlayOnScreen(AdsGame& a, double seconds) {
    // The length and `done` are captured by value because they are used after the functions that
    // received them have returned.
    a.net().SetShowPresenter([seconds](const engine::AdInfo& info,
                                       std::function<void(engine::ScriptedAdMediationService::ShowOutcome)> done) {
        engine::RewardedVideoOverlay::Show(engine::Engine::Current()->scene(), info.networkName, seconds,
                                           [done](bool watched, bool clicked) { done({watched, clicked}); });
    });
}

// Searches the scene anew on each call, so the tests can use a null result to tell that the
// overlay has gone.
engine::RewardedVideoOverlay* Overlay(AdsGame& a) {
    return a.g().h().scene().FindObjectOfType<engine::RewardedVideoOverlay>(false);
}

}  // namespace

TEST(RewardedVideoOverlayScenario, ClosingEarlyPaysNothingAndWaitingPays) {
    AdsGame a;
    PlayOnScreen(a, 5.0);
    ASSERT_TRUE(a.WaitLoaded());
    auto* facade = a.g().h().scene().FindObjectOfType<PellamSDK::Ads::AdManager>(true);

    Answers early;
    facade->ShowRewarded("StoreFreeGold", early.Callback());
    a.g().StepSeconds(2.0);
    ASSERT_NE(Overlay(a), nullptr);
    // Two of the five seconds have been played, which leaves 3.
    EXPECT_EQ(a.g().h().Find("RewardedVideoOverlay/Countdown")->GetComponent<engine::Text>()->text(), "Reward in 3");
    ASSERT_TRUE(a.g().h().Press("RewardedVideoOverlay/CloseButton"));
    a.g().StepFrames(2);
    // Comparing the whole list also catches a second answer to the same request.
    EXPECT_EQ(early.got, std::vector<bool>{false});
    EXPECT_EQ(Overlay(a), nullptr);

    ASSERT_TRUE(a.WaitLoaded());
    // Puts the wall clock at least 5 s past the first request without stepping frames, so none of
    // the next video's time is used up.
    a.AdvanceClockSinceLastRequest(5000);
    Answers watched;
    facade->ShowRewarded("StoreFreeGold", watched.Callback());
    a.g().StepSeconds(1.0);
    ASSERT_TRUE(a.g().h().Press("RewardedVideoOverlay/Screen"));  // a tap on the ad
    // Brings the play time to 4.5 of 5 s, so the tap has neither ended the video nor paid early;
    // the next step passes the end at 5.5 s.
    a.g().StepSeconds(3.5);
    EXPECT_TRUE(watched.got.empty());  // still counting down
    a.g().StepSeconds(1.0);
    EXPECT_EQ(watched.got, std::vector<bool>{true});
    EXPECT_EQ(Overlay(a), nullptr);
    EXPECT_TRUE(a.LogHas("*************REWARDED VIDEO CLICKED**********"));
}

TEST(RewardedVideoOverlayScenario, TheBarFillsAndAnEarlyCloseSaysNoRewardForAMoment) {
    AdsGame a;
    PlayOnScreen(a, 4.0);
    ASSERT_TRUE(a.WaitLoaded());
    auto* facade = a.g().h().scene().FindObjectOfType<PellamSDK::Ads::AdManager>(true);
    // Looks the text up on every call, since the notice removes itself and a kept pointer would
    // outlive it.
    auto notice = [&]() -> engine::Text* {
        auto* o = a.g().h().scene().Find("RewardedVideoNotice/Notice/Text");
        return o ? o->GetComponent<engine::Text>() : nullptr;
    };

    Answers early;
    facade->ShowRewarded("StoreFreeGold", early.Callback());
    a.g().StepSeconds(1.0);
    // This pointer is good only while the overlay is open, so both reads of the bar come before
    // the close.
    auto* bar = a.g().h().Find("RewardedVideoOverlay/Progress/Fill")->GetComponent<engine::Image>();
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->fillAmount(), 0.25f, 0.03f);  // a quarter of the 4 s video
    a.g().StepSeconds(1.0);
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.03f);
    EXPECT_EQ(notice(), nullptr);  // nothing to say while it plays
    ASSERT_TRUE(a.g().h().Press("RewardedVideoOverlay/CloseButton"));
    a.g().StepFrames(2);
    EXPECT_EQ(early.got, std::vector<bool>{false});
    ASSERT_NE(notice(), nullptr);
    EXPECT_EQ(notice()->text(), engine::RewardedVideoOverlay::kClosedEarly);
    a.g().StepSeconds(1.0);
    EXPECT_NE(notice(), nullptr);  // long enough to read
    // Added to the second already waited, this passes the notice's full display time whatever the
    // constant's value.
    a.g().StepSeconds(engine::RewardedVideoNotice::kShownSeconds);
    EXPECT_EQ(notice(), nullptr);  // and gone by itself

    // A video watched to the end says nothing of the kind.
    ASSERT_TRUE(a.WaitLoaded());
    a.AdvanceClockSinceLastRequest(5000);
    Answers watched;
    facade->ShowRewarded("StoreFreeGold", watched.Callback());
    // Half a second more than the 4 s video, so it has ended by itself.
    a.g().StepSeconds(4.5);
    EXPECT_EQ(watched.got, std::vector<bool>{true});
    EXPECT_EQ(notice(), nullptr);
}
