/*
 * Mirrors the mediation SDK's rewarded notices into one static flag and ready event, and forwards
 * show requests to the ad facade. Awake settles which copy stays before OnEnable subscribes, and
 * OnDisable or OnDestroy takes the handlers off again. A show's outcome reaches the caller through
 * the facade's callback, while the SDK's reward notice separately raises OnRewardedVideoWatched.
 */
#include "ads/_AdManager.h"

#include "ads/KelmAds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace PellamSDK::Ads {

_AdManager* _AdManager::instance = nullptr;
bool _AdManager::rewardedAvailable = false;
engine::Event<> _AdManager::OnRewardedReady;

void _AdManager::Awake() {
    if (instance && instance != this) {
        duplicate_ = true;
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    OnRewardedVideoWatched.Subscribe([] {});
}

void _AdManager::OnEnable() {
    // A duplicate may still be enabled after Awake asked for its destruction, so it must not
    // subscribe; a set sdk_ means the handlers are already on.
    if (duplicate_ || sdk_) return;
    sdk_ = engine::AdMediationService::Current();
    if (!sdk_) return;
    loaded_ = sdk_->OnRewardedAdLoaded.Subscribe([](const std::string&, const engine::AdInfo&) {
        rewardedAvailable = true;
        OnRewardedReady.Invoke();
        engine::Log::Info("*************REWARDED VIDEO READY********** :");
    });
    loadFailed_ = sdk_->OnRewardedAdLoadFailed.Subscribe([](const std::string&, const engine::AdError& error) {
        rewardedAvailable = false;
        engine::Log::Info("************ FAILED TO LOAD REWARDED ; REASON " + error.message + " ***********");
    });
    displayFailed_ = sdk_->OnRewardedAdDisplayFailed.Subscribe(
        [](const std::string&, const engine::AdError&, const engine::AdInfo&) { rewardedAvailable = false; });
    // The only one of the five handlers that captures this, so it must come off before the
    // component goes away.
    reward_ = sdk_->OnRewardedAdReceivedReward.Subscribe(
        [this](const std::string&, const engine::AdReward&, const engine::AdInfo&) {
            rewardedAvailable = false;
            engine::Log::Info("*************REWARDED VIDEO REWARDED**********");
            OnRewardedVideoWatched.Invoke();
            OnRewardedVideoWatched.Clear();
        });
    hidden_ = sdk_->OnRewardedAdHidden.Subscribe([](const std::string&, const engine::AdInfo&) {
        rewardedAvailable = false;
        engine::Log::Info("*************REWARDED VIDEO CLOSED**********");
    });
}

void _AdManager::Unsubscribe() {
    // The handles belong to the service that issued them. If the current service is a different
    // one, the stored pointer is dropped without being dereferenced.
    if (!sdk_ || sdk_ != engine::AdMediationService::Current()) {
        sdk_ = nullptr;
        return;
    }
    sdk_->OnRewardedAdLoaded.Unsubscribe(loaded_);
    sdk_->OnRewardedAdLoadFailed.Unsubscribe(loadFailed_);
    sdk_->OnRewardedAdDisplayFailed.Unsubscribe(displayFailed_);
    sdk_->OnRewardedAdReceivedReward.Unsubscribe(reward_);
    sdk_->OnRewardedAdHidden.Unsubscribe(hidden_);
    sdk_ = nullptr;
}

void _AdManager::OnDisable() { Unsubscribe(); }

void _AdManager::OnDestroy() {
    Unsubscribe();
    // A duplicate being destroyed must leave the first copy's pointer alone.
    if (instance == this) instance = nullptr;
}

void _AdManager::showRewarded(std::function<void(bool)> rewardAction, RewardedTypes type) {
    Kelm::Core::KelmAds::Instance().ShowRewardedVideo(
        [rewardAction = std::move(rewardAction)](bool result) {
            // A false result ends here, so rewardAction is never called with false.
            if (!result) return;
            engine::Log::Info("************ SHOWING REWARDED*************");
            if (rewardAction) rewardAction(result);
        },
        RewardedTypeName(type));
}

}  // namespace PellamSDK::Ads
