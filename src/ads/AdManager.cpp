/*
 * Keeps the game's view of rewarded ads in step with the mediation service and reports what
 * happens to them. While the manager is enabled, its handlers are subscribed to the current
 * service, and they update the shared availability flag, log analytics and raise events for the
 * game. A show request records its placement in static state first, because the service's notices
 * carry no placement and the handlers read it from there. The outcome handlers clear it again once
 * they have logged it. Paid notices from rewarded, interstitial and banner ads all end in one
 * purchase event.
 */
#include "ads/AdManager.h"

#include <memory>

#include "ads/KelmAds.h"
#include "analytics/AnalyticsManager.h"
#include "platform/core/Log.h"

namespace PellamSDK::Ads {

using Analytics::AnalyticsManager;
using Analytics::AnalyticsParameters;

bool AdManager::rewardedAvailable = false;
// Placement of the show in progress, empty between shows. A load notice that arrives between shows
// is therefore logged with an empty placement.
std::string AdManager::rewardedPlacement;
engine::Event<> AdManager::OnRewardedReady;
std::function<AnalyticsParameters()> AdManager::levelParameters;

namespace {

// With no hook set, the events go out with no level parameters.
AnalyticsParameters LevelParameters() {
    return AdManager::levelParameters ? AdManager::levelParameters() : AnalyticsParameters{};
}

// Without an analytics instance the event is dropped, not queued.
void LogAdEvent(const std::string& key, const std::string& placement, const std::string& result,
                const AnalyticsParameters& parameters = {}) {
    if (auto* analytics = AnalyticsManager::sInstance)
        analytics->LogAdEvent(key, "rewarded", placement, result, true, parameters);
}

}  // namespace

void AdManager::OnEnable() { Subscribe(); }
void AdManager::OnDisable() { Unsubscribe(); }
// The handlers capture this, so they are detached before the base class tears down. If OnDisable
// already ran, sdk_ is null and the second Unsubscribe does nothing.
void AdManager::OnDestroy() {
    Unsubscribe();
    PellamSDK::Singleton<AdManager>::OnDestroy();
}

void AdManager::Subscribe() {
    // A non-null sdk_ means already subscribed. Without this check a second call would overwrite
    // the stored handles, and the first set of handlers could no longer be removed.
    if (sdk_) return;
    sdk_ = engine::AdMediationService::Current();
    // With no service yet, sdk_ stays null, so a later call can try again.
    if (!sdk_) return;
    loaded_ = sdk_->OnRewardedAdLoaded.Subscribe(
        [this](const std::string& id, const engine::AdInfo& info) { OnRewardedAdLoadedEvent(id, info); });
    loadFailed_ = sdk_->OnRewardedAdLoadFailed.Subscribe(
        [this](const std::string& id, const engine::AdError& e) { OnRewardedAdLoadFailedEvent(id, e); });
    displayed_ = sdk_->OnRewardedAdDisplayed.Subscribe(
        [this](const std::string& id, const engine::AdInfo& info) { OnRewardedAdDisplayedEvent(id, info); });
    clicked_ = sdk_->OnRewardedAdClicked.Subscribe(
        [this](const std::string& id, const engine::AdInfo& info) { OnRewardedAdClickedEvent(id, info); });
    displayFailed_ = sdk_->OnRewardedAdDisplayFailed.Subscribe(
        [this](const std::string& id, const engine::AdError& e, const engine::AdInfo& info) {
            OnRewardedAdFailedToDisplayEvent(id, e, info);
        });
    reward_ = sdk_->OnRewardedAdReceivedReward.Subscribe(
        [this](const std::string& id, const engine::AdReward&, const engine::AdInfo& info) {
            OnRewardedAdReceivedRewardEvent(id, info);
        });
    hidden_ = sdk_->OnRewardedAdHidden.Subscribe(
        [this](const std::string& id, const engine::AdInfo& info) { OnRewardedAdHiddenEvent(id, info); });
    // One handler serves all three formats; each event gets its own copy and its own handle.
    auto paid = [this](const std::string& id, const engine::AdInfo& info) { OnAdRevenuePainEvent(id, info); };
    paidRewarded_ = sdk_->OnRewardedAdRevenuePaid.Subscribe(paid);
    paidInterstitial_ = sdk_->OnInterstitialAdRevenuePaid.Subscribe(paid);
    paidBanner_ = sdk_->OnBannerAdRevenuePaid.Subscribe(paid);
}

void AdManager::Unsubscribe() {
    // The backend may have been replaced since (a new launch in one process): only
    // the one we subscribed to is told.
    if (!sdk_ || sdk_ != engine::AdMediationService::Current()) {
        sdk_ = nullptr;
        return;
    }
    sdk_->OnRewardedAdLoaded.Unsubscribe(loaded_);
    sdk_->OnRewardedAdLoadFailed.Unsubscribe(loadFailed_);
    sdk_->OnRewardedAdDisplayed.Unsubscribe(displayed_);
    sdk_->OnRewardedAdClicked.Unsubscribe(clicked_);
    sdk_->OnRewardedAdDisplayFailed.Unsubscribe(displayFailed_);
    sdk_->OnRewardedAdReceivedReward.Unsubscribe(reward_);
    sdk_->OnRewardedAdHidden.Unsubscribe(hidden_);
    sdk_->OnRewardedAdRevenuePaid.Unsubscribe(paidRewarded_);
    sdk_->OnInterstitialAdRevenuePaid.Unsubscribe(paidInterstitial_);
    sdk_->OnBannerAdRevenuePaid.Unsubscribe(paidBanner_);
    sdk_ = nullptr;
}

void AdManager::ShowRewarded(const std::string& placement, std::function<void(bool)> callback) {
    engine::Log::Info("************ SHOWING REWARDED*************");
    rewardedPlacement = placement;
    // Exactly one answer reaches the caller, whatever the player does.
    auto answered = std::make_shared<bool>(false);
    // This closure is copied into other callbacks, so the flag is shared through a pointer: a
    // plain bool would be copied with it, and each copy could answer once.
    auto done = [answered, callback = std::move(callback)](bool success) {
        if (*answered) return;
        *answered = true;
        if (callback) callback(success);
    };
    // When playVideo is set it replaces the ad SDK for this show, and none of the service's
    // handlers need to run for the caller to get its answer.
    if (playVideo) {
        playVideo(placement, [done](bool success) {
            // Cleared before answering: if the callback starts another show, that show's placement
            // must not be wiped afterwards.
            rewardedPlacement.clear();
            done(success);
        });
        return;
    }
    Kelm::Core::KelmAds::Instance().ShowRewardedVideo(done, placement);
}

// Shows nothing and continues the caller at once, before this call returns.
void AdManager::ShowInterstitial(const std::string&, std::function<void()> callback) {
    if (callback) callback();
}

// Sets the same flag and raises the same event as a load notice from the service, but without
// analytics.
void AdManager::NotifyRewardedLoaded() {
    rewardedAvailable = true;
    if (OnRewardedReady.SubscriberCount() > 0) OnRewardedReady.Invoke();
}

void AdManager::OnRewardedAdLoadedEvent(const std::string&, const engine::AdInfo&) {
    rewardedAvailable = true;
    // The availability event is logged only when something is waiting for an ad, whereas a failed
    // load is always logged.
    if (OnRewardedReady.SubscriberCount() > 0) {
        LogAdEvent("video_ads_available", rewardedPlacement, "success");
        OnRewardedReady.Invoke();
    }
    engine::Log::Info("*************REWARDED VIDEO READY********** :");
}

void AdManager::OnRewardedAdLoadFailedEvent(const std::string&, const engine::AdError& error) {
    rewardedAvailable = false;
    LogAdEvent("video_ads_available", rewardedPlacement, "failed");
    engine::Log::Info("************ FAILED TO LOAD REWARDED ; REASON " + error.message + " ***********");
}

void AdManager::OnRewardedAdDisplayedEvent(const std::string&, const engine::AdInfo&) {
    rewardedAvailable = false;
    LogAdEvent("video_ads_started", rewardedPlacement, "success");
    engine::Log::Info("*************REWARDED VIDEO ENDED**********");
}

void AdManager::OnRewardedAdClickedEvent(const std::string&, const engine::AdInfo&) {
    engine::Log::Info("*************REWARDED VIDEO CLICKED**********");
}

void AdManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const engine::AdError&, const engine::AdInfo&) {
    LogAdEvent("video_ads_watch", rewardedPlacement, "failed", LevelParameters());
    rewardedPlacement.clear();
}

void AdManager::OnRewardedAdReceivedRewardEvent(const std::string&, const engine::AdInfo&) {
    rewardedAvailable = false;
    LogAdEvent("video_ads_watch", rewardedPlacement, "success", LevelParameters());
    // Copied because the shared placement is cleared before subscribers run. A subscriber may
    // start a new show, and its placement then survives.
    const std::string placement = rewardedPlacement;
    rewardedPlacement.clear();
    engine::Log::Info("*************REWARDED VIDEO REWARDED**********");
    OnRewardEarned.Invoke(placement);
}

void AdManager::OnRewardedAdHiddenEvent(const std::string&, const engine::AdInfo&) {
    rewardedAvailable = false;
    LogAdEvent("video_ads_watch", rewardedPlacement, "closed", LevelParameters());
    rewardedPlacement.clear();
    engine::Log::Info("*************REWARDED VIDEO CLOSED**********");
}

void AdManager::OnAdRevenuePainEvent(const std::string& adUnitId, const engine::AdInfo& adInfo) {
    // Negative revenue is not reported, but zero is: -1 stops here, 0.0 is logged.
    if (adInfo.revenue < 0.0) return;
    std::string country = sdk_ ? sdk_->CountryCode() : std::string();
    // The ad unit id inside the ad info wins; the id passed with the notice is used only when that
    // one is empty.
    if (auto* analytics = AnalyticsManager::sInstance)
        analytics->LogGenericEventWithParams("purchase", {{"value", adInfo.revenue},
                                                          {"currency", "USD"},
                                                          {"location", country},
                                                          {"networkName", adInfo.networkName},
                                                          {"adUnitIdentifier", adInfo.adUnitId.empty() ? adUnitId
                                                                                                      : adInfo.adUnitId}});
}

}  // namespace PellamSDK::Ads
