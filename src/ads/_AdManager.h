#pragma once
// A second, standalone rewarded listener that survives scene loads. Nothing in
// the game calls it; it keeps its own availability flag and ready event from
// the mediation SDK's rewarded notices and can ask the ad service for a video.
// The first copy keeps the place; a later copy destroys its own object.
#include <functional>
#include <string>

#include "ads/RewardedTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/services/AdMediationService.h"

namespace PellamSDK::Ads {

class _AdManager : public engine::Component {
public:
    static _AdManager* instance;
    static bool rewardedAvailable;
    static engine::Event<> OnRewardedReady;

    // Raised when a reward is received, then cleared.
    engine::Event<> OnRewardedVideoWatched;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // rewardAction(result) runs once the ad service answers true.
    void showRewarded(std::function<void(bool)> rewardAction, RewardedTypes type);
    bool isRewardedReady() const { return rewardedAvailable; }

private:
    void Unsubscribe();

    bool duplicate_ = false;
    engine::AdMediationService* sdk_ = nullptr;
    engine::EventHandle loaded_, loadFailed_, displayFailed_, reward_, hidden_;
};

}  // namespace PellamSDK::Ads
