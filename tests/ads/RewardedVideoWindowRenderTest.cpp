/*
 * Opens a real window, lets a component act as the player, and checks that closing a rewarded
 * video with the pointer pays nothing. The test installs the on-screen presenter first, then adds
 * EarlyCloser, whose Update requests the video and queues the press and release through the
 * engine's input. The answer it collects ends the window loop. Without a display the test is
 * skipped, and without the GL build setting none of this is compiled.
 */
#ifdef BURL_HAVE_GL
#include <gtest/gtest.h>

#include <vector>

#include "ads/AdManager.h"
#include "ads/AdsGame.h"
#include "ads/RewardedAd.h"
#include "app/WindowRunner.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/services/RewardedVideoOverlay.h"
#include "platform/ui/RectTransform.h"
#include "support/RenderWindow.h"

using adstest::AdsGame;

using burltest::WindowAvailable;

namespace {

// Plays the player in the window: asks for a video once one is loaded, and
// taps the overlay's close button with the pointer a few frames into it.
class EarlyCloser : public engine::Component {
public:
    std::vector<bool> answers;
    int step = 0;
    int frames = 0;
    engine::Vec2 closeAt{0, 0};

    void Update() override {
        ++frames;
        // Read anew in each frame, because the unit is null until the ad service has created it.
        auto* unit = Kelm::Core::KelmAds::Instance().rewardedAd();
        switch (step) {
            case 0:
                if (unit && unit->IsLoaded()) {
                    PellamSDK::Ads::AdManager::Instance()->ShowRewarded("StoreFreeGold",
                                                                        [this](bool b) { answers.push_back(b); });
                    step = 1;
                    // Restarting the count makes the ten-frame wait below, and the test's limit of
                    // 1200 frames, run from the request and not from the start of the window.
                    frames = 0;
                }
                break;
            case 1: {
                auto* close = gameObject()->scene()->Find("RewardedVideoOverlay/CloseButton");
                // Leaving here keeps the step at 1, so the search is repeated in the next frame
                // until the button exists and ten frames have passed.
                if (!close || frames < 10) break;
                auto r = close->GetComponent<engine::RectTransform>()->ScreenRect();
                // The press goes to the middle of the button: a left edge at 100 and a width of 40
                // give x = 120. The point is kept so that the release lands on the same spot.
                closeAt = {r.x + r.width / 2, r.y + r.height / 2};
                engine::Input::QueuePress(closeAt);
                step = 2;
                break;
            }
            case 2:
                // Queued one Update after the press, so the two are handed over in separate
                // frames.
                engine::Input::QueueRelease(closeAt);
                step = 3;
                break;
            default: break;
        }
    }
};

}  // namespace

TEST(RewardedVideoWindowRender, ThePointerClosesTheVideoEarlyAndNothingIsPaid) {
    if (!WindowAvailable()) GTEST_SKIP() << "no display";
    AdsGame a;
    auto* net = &a.net();
    net->SetShowPresenter([](const engine::AdInfo& info,
                             std::function<void(engine::ScriptedAdMediationService::ShowOutcome)> done) {
        engine::RewardedVideoOverlay::Show(engine::Engine::Current()->scene(), info.networkName, 30.0,
                                           [done](bool watched, bool clicked) { done({watched, clicked}); });
    });
    auto* player = a.g().h().scene().CreateObject("EarlyCloser")->AddComponent<EarlyCloser>();
    // The video lasts 30 s, so an answer soon after the tenth frame comes from the close button.
    // The frame limit ends the loop if no answer arrives, and the empty list then fails the
    // comparison below.
    int rc = burl::RunWindowed(a.g().h().engine(), [player] { return !player->answers.empty() || player->frames > 1200; },
                               "");
    ASSERT_EQ(rc, burl::kWindowRunDone);
    EXPECT_EQ(player->answers, std::vector<bool>{false});
    EXPECT_TRUE(a.LogHas("Received Reward: False"));
    EXPECT_EQ(a.g().h().scene().FindObjectOfType<engine::RewardedVideoOverlay>(false), nullptr);
}
#endif
