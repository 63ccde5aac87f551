#pragma once
// The SDK's advertising service. It starts the ad-mediation SDK once the
// consent flow has ended, keeps the game's one rewarded unit loaded and shows
// rewarded videos with a 5 s cool-down between requests. Every paid impression
// goes to the SDK analytics and the attribution SDK. Interstitials, banners and
// app-open ads are never requested.
//
// The ad-mediation and header-bidding backends are the ones installed on
// AdMediationService / HeaderBiddingService (the app picks them); without a
// mediation backend Init logs an error and the service stays down, so every
// show request answers false.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/services/AdMediationService.h"
#include "sdk/AdUnitType.h"

namespace Kelm::Ads {
class RewardedAd;
}

namespace Kelm::Core {

enum class MediationMode : int { MoPub = 0, Admob = 1 };

class KelmAds {
public:
    // The one service; created on first use, lives for the run.
    static KelmAds& Instance();
    // Drops the service so the next Instance() starts afresh (tests, between runs).
    static void ResetInstance();

    KelmAds();
    ~KelmAds();
    KelmAds(const KelmAds&) = delete;
    KelmAds& operator=(const KelmAds&) = delete;

    // Starts the ad-mediation SDK (and the header-bidding SDK when configured).
    // Called once by the SDK start-up after the consent flow, with mode 0.
    void Init(int mode);
    // (Re)creates the rewarded unit and raises AdsRequested.
    void RequestAds();

    // onComplete(true) only when the reward was earned; called exactly once,
    // at once on every refusal (no unit, cool-down, nothing loaded).
    void ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedPlace);
    bool IsRewardedLoaded(bool logMissedOpportunity);
    bool IsRewardedShowing() const;

    void UpdateRewardedAdUnit(const std::string& id);
    void DestroyRewarded();
    // Forwarded only once the mediation SDK has started.
    void UpdateConsentStatus(bool hasUserConsent);

    bool IsAmazonEnabled() const;
    std::string GetAmazonAppId() const;
    std::string GetAmazonRewardedSlotId() const;

    // The last known attribution id, stored as "appsflyer_ad_id" ("" when missing).
    static std::string GetAdId();
    static void SetAdId(const std::string& id);

    // Opens the mediation SDK's own debugger screen (nothing without a backend).
    void ShowMediationDebugger();

    // Paid-impression handlers (subscribed to every format's revenue notice once started).
    void AdRevenuePaidEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void AdRevenuePaidAppsflyerEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);

    // State.
    Ads::RewardedAd* rewardedAd() const { return rewardedAd_.get(); }
    std::string rewardedAdUnit;
    std::string bannerAdUnit, interstitialAdUnit, aoAdUnit;
    std::string lastRewardedPlace;
    std::int64_t lastRewardedCalledFromClient = 0;  // Unix ms (UTC) of the last request past the cool-down
    bool initComplete = false;
    MediationMode mediationMode = MediationMode::MoPub;

    engine::Event<> AdsRequested;
    engine::Event<> OnBeforeRewardedShown;

    // The mediation SDK key: "MaxSdkKey" of the settings record
    // "settings/KelmAdsSettings.json" ("" when missing). Never logged.
    static std::string SdkKey();
    // The mediation backend Init started (null before Init or without one).
    engine::AdMediationService* sdk() const { return sdk_; }

private:
    void OnMediationInitialized();
    void MAXSDKInitialized();
    void Unsubscribe();
    void AnswerPendingShow(bool result);

    // The caller of the show in progress; answered once, by the unit's result
    // or with false when the unit is destroyed under it.
    std::function<void(bool)> pendingShow_;

    std::unique_ptr<Ads::RewardedAd> rewardedAd_;
    engine::AdMediationService* sdk_ = nullptr;  // the backend Init started
    engine::EventHandle initHandle_, rewardedPaid_, rewardedPaidAf_, interstitialPaid_, interstitialPaidAf_,
        bannerPaid_, bannerPaidAf_;
};

}  // namespace Kelm::Core
