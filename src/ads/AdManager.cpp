#include "ads/AdManager.h"

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace PellamSDK::Ads {

bool AdManager::rewardedAvailable = false;
std::string AdManager::rewardedPlacement;
engine::Event<> AdManager::OnRewardedReady;
AdManager* AdManager::sInstance = nullptr;

AdManager* AdManager::Instance() { return sInstance; }

void AdManager::Awake() {
    if (sInstance && sInstance != this) engine::Log::Error(gameObject()->name() + "error: already initialized");
    sInstance = this;
}

AdManager::~AdManager() {
    if (sInstance == this) sInstance = nullptr;
}

void AdManager::ShowRewarded(const std::string& placement, std::function<void(bool)> callback) {
    engine::Log::Info("************ SHOWING REWARDED*************");
    rewardedPlacement = placement;
    // Exactly one answer reaches the caller, whatever the player does.
    auto answered = std::make_shared<bool>(false);
    auto done = [answered, callback = std::move(callback)](bool success) {
        if (*answered) return;
        *answered = true;
        rewardedPlacement.clear();
        if (callback) callback(success);
    };
    if (!playVideo) {
        done(false);
        return;
    }
    playVideo(placement, done);
}

void AdManager::NotifyRewardedLoaded() {
    rewardedAvailable = true;
    if (OnRewardedReady.SubscriberCount() > 0) OnRewardedReady.Invoke();
}

}  // namespace PellamSDK::Ads
