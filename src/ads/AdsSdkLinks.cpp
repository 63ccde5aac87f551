/*
 * Thin calls from the ad code into the configuration, the SDK object, the consent manager and the
 * analytics. Each function looks its target up again on every call and keeps no pointer, so a
 * target that appears or goes between calls is noticed. Where the SDK object or the analytics is
 * null, the call is dropped or a neutral value is returned; nothing is held back for later.
 */
#include "ads/AdsSdkLinks.h"

#include <exception>
#include <utility>

#include "analytics/KelmAnalytics.h"
#include "consent/UserConsentManager.h"
#include "platform/storage/Prefs.h"
#include "sdk/KelmCommandBuffer.h"
#include "sdk/KelmGameConfig.h"
#include "sdk/KelmHost.h"
#include "sdk/Settings.h"

namespace Kelm::Ads::links {

using Core::KelmHost;
using Internal::GameConfig::KelmGameConfig;

std::string ShownUnit(const std::string& adUnitId) { return adUnitId.empty() ? "" : Data::Masked(adUnitId); }

int ConfigInt(const std::string& key) { return KelmGameConfig::Instance().GetIntValueWithOverride(key, key); }

std::string ConfigString(const std::string& key) {
    return KelmGameConfig::Instance().GetStringValueWithOverride(key, key);
}

// A missing SDK object and a standard exception from the lookup both give "", so a caller can't
// tell them apart.
std::string AdUnitId(AdUnitType type) {
    auto* kelm = KelmHost::Obtain();
    if (!kelm) return "";
    try {
        return kelm->GetAdUnitId(type);
    } catch (const std::exception&) {
        return "";
    }
}

std::optional<std::string> AppsFlyerId() {
    auto* kelm = KelmHost::Obtain();
    return kelm ? kelm->GetAppsFlyerId() : std::nullopt;
}

void InitAppsFlyer() {
    if (auto* kelm = KelmHost::Obtain()) kelm->InitAppsFlyer();
}

void OnShowRewardedCommand() {
    if (auto* kelm = KelmHost::Obtain()) kelm->GetCommandBuffer().OnShowRewarded();
}

void ShowInfoDialog(const std::string& text) {
    if (auto* kelm = KelmHost::Obtain()) kelm->ShowInfoDialogPanel(text);
}

// A live manager has the last word; the stored value counts only without one. A missing key reads
// as 0 and so means no consent, as does a negative value; 1 means consent.
bool HasUserConsent() {
    auto* consent = PellamSDK::UserConsent::UserConsentManager::NullableInstance();
    if (consent) return consent->hasUserConsent();
    // The answer as stored ("cons" > 0), as the SDK object reads it.
    using PellamSDK::UserConsent::UserConsentManager;
    return engine::Prefs::GetInt(UserConsentManager::PlayerPrefsConsentKey, 0) > 0;
}

// The SDK analytics is a scene singleton: reading it while no engine runs gives null.
bool IsFirstSession() {
    auto* a = Core::KelmAnalytics::Instance();
    // False also when there is no analytics object, in which case Digger treats the run as a later
    // session.
    return a && a->IsFirstSession();
}

void StartAnalyticsHandler() {
    if (auto* a = Core::KelmAnalytics::Instance()) a->Firebase().Init();
}

void SetUserAttributionId(const std::string& id) {
    if (auto* a = Core::KelmAnalytics::Instance()) a->SetUserAttributionId(id);
}

// The unit id comes from the caller's argument, not from info.
void LogImpression(AdUnitType type, const engine::AdInfo& info, const std::string& adUnitId,
                   const std::string& rewardedPlace) {
    if (auto* a = Core::KelmAnalytics::Instance())
        a->LogImpression(type, info.networkName, info.networkPlacement, info.revenue, info.creativeId, adUnitId,
                         info.adFormat, rewardedPlace);
}

void LogRealtimeRevenue(double revenue) {
    if (auto* a = Core::KelmAnalytics::Instance()) a->LogRealtimeRevenue(revenue);
}

void LogAdStatistics(AdUnitType type, double seconds, const engine::AdInfo& info) {
    if (auto* a = Core::KelmAnalytics::Instance()) a->LogAdStatistics(type, static_cast<float>(seconds), info);
}

void LogMissedOpportunity(AdUnitType type) {
    if (auto* a = Core::KelmAnalytics::Instance()) a->LogMissedOpportunity(type);
}

void OnImpressionRequested(AdUnitType type) {
    if (auto* a = Core::KelmAnalytics::Instance()) a->OnImpressionRequested(type);
}

// A static of the analytics, so it holds whether or not the analytics object exists yet.
void AnswerRewardedVideoLoaded(std::function<bool()> loaded) {
    // Replaces the answer given before.
    Core::KelmAnalytics::RewardedVideoLoaded = std::move(loaded);
}

}  // namespace Kelm::Ads::links
