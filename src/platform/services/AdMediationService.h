#pragma once
// The ad-mediation SDK as the game sees it: start it with the ad-unit ids,
// tell it the user's consent and age, load and show rewarded videos, and hear
// back through its notices. Notices arrive on the main thread, some frames
// after the call that caused them, never from inside that call.
//
// A rewarded show ends with exactly one hidden or display-failed notice; the
// reward notice, when the video was watched to the end, comes before hidden.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace engine {

// What the SDK tells about one ad (a loaded video, a shown impression).
struct AdInfo {
    std::string adUnitId;
    std::string adFormat;          // "REWARDED", "INTERSTITIAL", "BANNER"
    std::string networkName;       // the network that filled the request
    std::string networkPlacement;  // the network's own placement id
    std::string placement;         // the placement passed to Show, may be empty
    std::string creativeId;
    double revenue = 0.0;          // US dollars for this one impression; -1 when unknown
    std::string revenuePrecision;  // "exact", "publisher_defined", "estimated" or "undefined"
};

struct AdError {
    int code = 0;  // the SDK's error code (e.g. 204 no fill)
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

class AdMediationService {
public:
    virtual ~AdMediationService() = default;

    // The backend the app (or a test) installed; null when there is none.
    static AdMediationService* Current();
    static void SetCurrent(std::shared_ptr<AdMediationService> service);

    // Start-up. The key and the user id are given before Initialize.
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void Initialize(const std::vector<std::string>& adUnitIds) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetHasUserConsent(bool hasConsent) = 0;
    virtual void SetIsAgeRestrictedUser(bool ageRestricted) = 0;
    // Two-letter country of the user as the SDK sees it ("" until initialised).
    virtual std::string CountryCode() const = 0;

    // Rewarded videos.
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "",
                                const std::string& customData = "") = 0;
    // A key/value the SDK forwards to the networks with each load of the unit
    // (the price ceiling, for one).
    virtual void SetRewardedAdExtraParameter(const std::string& adUnitId, const std::string& key,
                                             const std::string& value) = 0;
    // An object the SDK hands to a network adapter as is (a header-bidding answer).
    virtual void SetRewardedAdLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                                  std::any value) = 0;

    // The SDK's own screen listing networks and their state.
    virtual void ShowMediationDebugger() = 0;

    // Notices. Each carries the ad-unit id first.
    Event<> OnSdkInitialized;
    Event<std::string, AdInfo> OnRewardedAdLoaded;
    Event<std::string, AdError> OnRewardedAdLoadFailed;
    Event<std::string, AdInfo> OnRewardedAdDisplayed;
    Event<std::string, AdError, AdInfo> OnRewardedAdDisplayFailed;
    Event<std::string, AdInfo> OnRewardedAdClicked;
    Event<std::string, AdInfo> OnRewardedAdHidden;
    Event<std::string, AdInfo> OnRewardedAdExpired;  // a loaded video went stale and was dropped
    Event<std::string, AdReward, AdInfo> OnRewardedAdReceivedReward;
    Event<std::string, AdInfo> OnRewardedAdRevenuePaid;
    // Paid impressions of the formats the game never requests; listeners still
    // subscribe to every format.
    Event<std::string, AdInfo> OnInterstitialAdRevenuePaid;
    Event<std::string, AdInfo> OnBannerAdRevenuePaid;
};

}  // namespace engine
