#pragma once
// Where the ad code meets the rest of the SDK: the configuration store, the
// SDK object (through KelmHost: the object sits above the ad service, which it
// starts), the consent answer and the SDK analytics. Kept in one place
// so the ad classes read as their own behaviour and the calls out are easy to
// find. Each call is safe when the other side is not up (no SDK object yet):
// it then does nothing or answers the neutral value.
#include <functional>
#include <optional>
#include <string>

#include "platform/services/AdMediationService.h"
#include "sdk/AdUnitType.h"

namespace Kelm::Ads::links {

// An ad-unit id as log lines show it: its start and its length only (the ids
// are keys of the publisher's account).
std::string ShownUnit(const std::string& adUnitId);

// The SDK configuration with the remote override of the same name.
int ConfigInt(const std::string& key);
std::string ConfigString(const std::string& key);

// SDK object.
std::string AdUnitId(AdUnitType type);        // "" without settings
std::optional<std::string> AppsFlyerId();     // the attribution SDK's id
void InitAppsFlyer();
void OnShowRewardedCommand();                 // the command buffer's "rewarded asked for"
void ShowInfoDialog(const std::string& text); // the SDK's information pop-up
bool HasUserConsent();                        // the consent manager's answer

// SDK analytics.
bool IsFirstSession();
void StartAnalyticsHandler();
void SetUserAttributionId(const std::string& id);
void LogImpression(AdUnitType type, const engine::AdInfo& info, const std::string& adUnitId,
                   const std::string& rewardedPlace);
void LogRealtimeRevenue(double revenue);
void LogAdStatistics(AdUnitType type, double seconds, const engine::AdInfo& info);
void LogMissedOpportunity(AdUnitType type);
void OnImpressionRequested(AdUnitType type);
// How the analytics learns whether a rewarded video is loaded (null: never).
void AnswerRewardedVideoLoaded(std::function<bool()> loaded);

}  // namespace Kelm::Ads::links
