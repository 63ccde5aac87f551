#pragma once
// The game's way to a rewarded video: ask by placement name (a RewardedTypes
// name), get one yes/no answer, true only when the reward was earned. The
// request goes to the SDK's ad service. The facade also follows the mediation
// SDK's rewarded notices to keep `rewardedAvailable` current, tells the video
// buttons when a video is ready, and sends the game's own ad events.
#include <functional>
#include <string>

#include "analytics/AnalyticsValue.h"
#include "platform/core/Event.h"
#include "platform/services/AdMediationService.h"
#include "sdk/Singleton.h"

namespace PellamSDK::Ads {

class AdManager : public PellamSDK::Singleton<AdManager> {
public:
    static bool rewardedAvailable;         // a rewarded video is loaded and ready
    static std::string rewardedPlacement;  // placement of the video being shown; "" when none
    static engine::Event<> OnRewardedReady;  // a rewarded video has loaded
    static inline engine::Event<std::string> OnRewardEarned;  // a video watched to its end, with its placement
    // The tags of the level being played that the watch events carry
    // ("level_number", ...). The game lives above the ads: the app points this
    // at the game's own list. Unset, the events go without them.
    static std::function<Analytics::AnalyticsParameters()> levelParameters;

    // The facade of the scene (the last one woken); null when there is none.
    static AdManager* Instance() { return instance(); }

    // A stand-in player for tools and tests that play the video themselves:
    // when set, ShowRewarded hands the request to it instead of the ad service
    // and passes its one answer on.
    using VideoPlayer = std::function<void(const std::string& placement, std::function<void(bool)> done)>;
    VideoPlayer playVideo;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // callback(true) only when the reward was earned; called exactly once.
    void ShowRewarded(const std::string& placement, std::function<void(bool)> callback);
    bool IsRewardedReady() const { return rewardedAvailable; }
    // Shows nothing: the continuation runs at once.
    void ShowInterstitial(const std::string& placement, std::function<void()> callback = nullptr);

    // A rewarded video has loaded: the flag goes up and the listeners hear of it.
    static void NotifyRewardedLoaded();

    // The mediation SDK's notices.
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const engine::AdError& error);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const engine::AdError& error,
                                          const engine::AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnAdRevenuePainEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);

private:
    void Subscribe();
    void Unsubscribe();

    engine::AdMediationService* sdk_ = nullptr;
    engine::EventHandle loaded_, loadFailed_, displayed_, clicked_, displayFailed_, reward_, hidden_, paidRewarded_,
        paidInterstitial_, paidBanner_;
};

}  // namespace PellamSDK::Ads
