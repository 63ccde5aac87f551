/*
 * Carries ads from SDK start to the answer a caller gets for a rewarded video. Init reads the unit
 * ids and starts the mediation backend; its start notice runs OnMediationInitialized, which passes
 * on consent and the player's id, creates the rewarded unit and then hooks up the paid-impression
 * handlers. ShowRewardedVideo parks its caller in pendingShow_ until the unit's OnComplete, or
 * DestroyRewarded, answers it. Revenue notices take a separate path, straight from the backend to
 * analytics and attribution.
 */
#include "ads/KelmAds.h"

#include <chrono>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ads/AdsSdkLinks.h"
#include "ads/MaxRewarded.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/services/AttributionService.h"
#include "platform/services/HeaderBiddingService.h"
#include "sdk/EngineStorage.h"
#include "sdk/Log.h"
#include "sdk/SdkServices.h"
#include "sdk/Settings.h"

namespace Kelm::Core {

namespace {

using Components::Log;

constexpr const char* kAdIdKey = "appsflyer_ad_id";
constexpr const char* kMediationName = "Max";  // how the header-bidding and attribution SDKs name our mediation SDK
constexpr std::int64_t kCooldownMs = 5000;

std::unique_ptr<KelmAds>& Slot() {
    static std::unique_ptr<KelmAds> instance;
    return instance;
}

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(engine::Time::Now().time_since_epoch()).count();
}

std::string Shown(const std::string& id) { return Ads::links::ShownUnit(id); }

}  // namespace

KelmAds& KelmAds::Instance() {
    // The slot is filled after the constructor returns, so the constructor must not create the
    // rewarded unit: MaxRewarded calls Instance() while it is being built and would find the slot
    // still empty and recurse.
    if (!Slot()) Slot() = std::make_unique<KelmAds>();
    return *Slot();
}

void KelmAds::ResetInstance() { Slot().reset(); }

// The analytics counts a rewarded request with nothing loaded as missed; it asks us.
KelmAds::KelmAds() {
    // Passes false so that answering this question is not itself recorded as a missed opportunity.
    // The lambda holds this, which is why the destructor withdraws it first.
    Ads::links::AnswerRewardedVideoLoaded([this] { return IsRewardedLoaded(false); });
}

KelmAds::~KelmAds() {
    Ads::links::AnswerRewardedVideoLoaded(nullptr);
    // The run is over: whoever waited for a video is gone too, so nobody is answered.
    pendingShow_ = nullptr;
    DestroyRewarded();
    Unsubscribe();
}

std::string KelmAds::SdkKey() {
    auto text = engine::Resources::LoadText("settings/KelmAdsSettings.json");
    if (!text) return "";
    // With exceptions off, broken JSON yields a discarded value, which is not an object, so it
    // ends as "" like a missing file or key.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("MaxSdkKey") || !j["MaxSdkKey"].is_string()) return "";
    return j["MaxSdkKey"].get<std::string>();
}

std::string KelmAds::GetAdId() { return Internal::Storage::EngineStorage::Instance().GetString(kAdIdKey, ""); }

void KelmAds::SetAdId(const std::string& id) { Internal::Storage::EngineStorage::Instance().SetString(kAdIdKey, id); }

std::string KelmAds::GetAmazonAppId() const {
    auto* s = Data::Settings::Instance();
    return s ? s->AmazonAndroidAppId : std::string();
}

std::string KelmAds::GetAmazonRewardedSlotId() const {
    auto* s = Data::Settings::Instance();
    return s ? s->AmazonAndroidRewardedSlotId : std::string();
}

// Never inside an editor here: the game always runs as the player's build.
bool KelmAds::IsAmazonEnabled() const { return !GetAmazonAppId().empty(); }

void KelmAds::Init(int mode) {
    // The bidder is set up before the mediation SDK starts because the rewarded unit, created on
    // the start notice, may ask for a bid in its constructor.
    if (IsAmazonEnabled()) {
        if (auto* bidder = engine::HeaderBiddingService::Current()) {
            bidder->Initialize(GetAmazonAppId());
            bidder->SetLogging(false);
            bidder->SetTesting(false);
            bidder->SetUseGeoLocation(true);
            bidder->SetMediationNetwork(kMediationName);
        }
    }

    mediationMode = static_cast<MediationMode>(mode);
    bannerAdUnit = Ads::links::AdUnitId(Ads::AdUnitType::Banner);
    interstitialAdUnit = Ads::links::AdUnitId(Ads::AdUnitType::Interstitial);
    rewardedAdUnit = Ads::links::AdUnitId(Ads::AdUnitType::Rewarded);
    aoAdUnit = Ads::links::AdUnitId(Ads::AdUnitType::AppOpen);

    Log::Info("Initializing Max... BannerUnit: " + Shown(bannerAdUnit) + " InterstitialUnit: " +
                  Shown(interstitialAdUnit) + " RewardedUnit: " + Shown(rewardedAdUnit),
              "Init");

    sdk_ = engine::AdMediationService::Current();
    if (!sdk_) {
        Log::Error("No ad-mediation SDK in this build; rewarded videos stay off", "Init");
        return;
    }
    Unsubscribe();
    // Subscribed before Initialize, so a backend that reports its start from inside that call is
    // still heard.
    initHandle_ = sdk_->OnSdkInitialized.Subscribe([this] { OnMediationInitialized(); });
    sdk_->SetSdkKey(SdkKey());

    std::string userId = Ads::links::AppsFlyerId().value_or("");
    if (userId.empty()) userId = GetAdId();
    sdk_->SetUserId(userId);

    sdk_->Initialize({bannerAdUnit, interstitialAdUnit, rewardedAdUnit});
}

void KelmAds::OnMediationInitialized() {
    if (!sdk_) return;
    // Consent goes in before MAXSDKInitialized creates the rewarded unit, so the first load
    // already runs under the player's choice.
    sdk_->SetHasUserConsent(Ads::links::HasUserConsent());
    sdk_->SetIsAgeRestrictedUser(false);

    Ads::links::InitAppsFlyer();

    std::string id = Ads::links::AppsFlyerId().value_or("");
    // The id names the player to the attribution network: the log shows only its start.
    engine::Log::Info("AppsFlyer AdId is " + Kelm::Data::Masked(id));
    // A stored id stands in when attribution has none yet: live "" and stored "A1" gives "A1". A
    // live id replaces the stored one for later runs. With neither, the user id set by Init is
    // left alone.
    std::string stored = GetAdId();
    if (id.empty() && !stored.empty()) {
        id = stored;
        engine::Log::Info("Found AppsFlyer AdId from environment: " + Kelm::Data::Masked(id));
    }
    if (!id.empty()) {
        sdk_->SetUserId(id);
        SetAdId(id);
        engine::Log::Info("Setting AppsFlyer AdId to " + Kelm::Data::Masked(id));
    }

    Ads::links::StartAnalyticsHandler();
    MAXSDKInitialized();

    auto paid = [this](const std::string& unit, const engine::AdInfo& info) { AdRevenuePaidEvent(unit, info); };
    auto paidAf = [this](const std::string& unit, const engine::AdInfo& info) {
        AdRevenuePaidAppsflyerEvent(unit, info);
    };
    bannerPaid_ = sdk_->OnBannerAdRevenuePaid.Subscribe(paid);
    bannerPaidAf_ = sdk_->OnBannerAdRevenuePaid.Subscribe(paidAf);
    interstitialPaid_ = sdk_->OnInterstitialAdRevenuePaid.Subscribe(paid);
    interstitialPaidAf_ = sdk_->OnInterstitialAdRevenuePaid.Subscribe(paidAf);
    rewardedPaid_ = sdk_->OnRewardedAdRevenuePaid.Subscribe(paid);
    rewardedPaidAf_ = sdk_->OnRewardedAdRevenuePaid.Subscribe(paidAf);
}

void KelmAds::MAXSDKInitialized() {
    Log::Info("--> Ads Initialized", "MAXSDKInitialized");
    // Set before RequestAds, so AdsRequested handlers already see a finished start.
    initComplete = true;
    if (auto id = Ads::links::AppsFlyerId()) Ads::links::SetUserAttributionId(*id);
    RequestAds();
}

void KelmAds::Unsubscribe() {
    if (!sdk_) return;
    sdk_->OnSdkInitialized.Unsubscribe(initHandle_);
    sdk_->OnBannerAdRevenuePaid.Unsubscribe(bannerPaid_);
    sdk_->OnBannerAdRevenuePaid.Unsubscribe(bannerPaidAf_);
    sdk_->OnInterstitialAdRevenuePaid.Unsubscribe(interstitialPaid_);
    sdk_->OnInterstitialAdRevenuePaid.Unsubscribe(interstitialPaidAf_);
    sdk_->OnRewardedAdRevenuePaid.Unsubscribe(rewardedPaid_);
    sdk_->OnRewardedAdRevenuePaid.Unsubscribe(rewardedPaidAf_);
    initHandle_ = bannerPaid_ = bannerPaidAf_ = interstitialPaid_ = interstitialPaidAf_ = rewardedPaid_ =
        rewardedPaidAf_ = {};
}

void KelmAds::RequestAds() {
    UpdateRewardedAdUnit(rewardedAdUnit);
    AdsRequested.Invoke();
}

void KelmAds::UpdateRewardedAdUnit(const std::string& id) {
    // The old unit goes even when the new id is empty, so an empty id switches rewarded videos
    // off.
    DestroyRewarded();
    if (id.empty()) {
        Log::Info("Rewarded Ad Unit is empty!", "UpdateRewardedAdUnit");
        return;
    }
    // Mode 0 gets a unit here; in mode 1 rewardedAd_ stays null and show requests are refused.
    if (mediationMode == MediationMode::MoPub) rewardedAd_ = std::make_unique<Ads::Max::MaxRewarded>(id, true);
}

void KelmAds::DestroyRewarded() {
    if (!rewardedAd_) return;
    // A video cut off by a new unit still owes its caller an answer.
    rewardedAd_->Destroy();
    // The unit is gone before the caller is answered, so a callback that asks for another video at
    // once is refused instead of reaching a dying unit.
    rewardedAd_.reset();
    AnswerPendingShow(false);
}

void KelmAds::AnswerPendingShow(bool result) {
    if (!pendingShow_) return;
    // Moved out before the call: the callback may start the next show, and its new pendingShow_
    // must not be overwritten or answered with this result.
    auto done = std::move(pendingShow_);
    pendingShow_ = nullptr;
    done(result);
}

void KelmAds::UpdateConsentStatus(bool hasUserConsent) {
    // Before the SDK has started the change is dropped here; OnMediationInitialized reads the
    // consent itself at that point.
    if (sdk_ && sdk_->IsInitialized()) sdk_->SetHasUserConsent(hasUserConsent);
}

bool KelmAds::IsRewardedLoaded(bool logMissedOpportunity) {
    if (rewardedAd_ && rewardedAd_->IsLoaded()) return true;
    if (logMissedOpportunity) Ads::links::LogMissedOpportunity(Ads::AdUnitType::Rewarded);
    Log::Info("Rewarded Video is not loaded yet!", "IsRewardedLoaded");
    return false;
}

bool KelmAds::IsRewardedShowing() const { return rewardedAd_ && rewardedAd_->IsShowing(); }

// Refusals are checked in order: no unit, cool-down, nothing loaded. A cool-down refusal leaves
// the stored time alone, so tapping does not lengthen the wait: with requests at 0 s, 3 s and 5 s,
// the second is refused and the third gets past the cool-down.
void KelmAds::ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedPlace) {
    auto answer = [&onComplete](bool b) {
        if (onComplete) onComplete(b);
    };
    if (!rewardedAd_) {
        Log::Warn("No rewarded video ad registered!", "ShowRewardedVideo");
        answer(false);
        return;
    }
    Ads::links::OnShowRewardedCommand();

    std::int64_t now = NowMs();
    if (now - lastRewardedCalledFromClient < kCooldownMs) {
        // Whole elapsed seconds are subtracted, so the count shown rounds up: 1200 ms gives 5 - 1
        // = 4, and 4999 ms gives 1, not 0.
        std::int64_t remaining = 5 - (now - lastRewardedCalledFromClient) / 1000;
        Log::Warn(fmt::format("Please cool down! {0} seconds Remaining", remaining), "ShowRewardedVideo");
        answer(false);
        return;
    }
    // Stamped before the load check, so a request that finds nothing loaded also starts the
    // cool-down.
    lastRewardedCalledFromClient = now;
    Ads::links::OnImpressionRequested(Ads::AdUnitType::Rewarded);

    if (!rewardedAd_->IsLoaded()) {
        Ads::links::LogMissedOpportunity(Ads::AdUnitType::Rewarded);
        Log::Info("Rewarded Video is not loaded yet!", "ShowRewardedVideo");
        Ads::links::ShowInfoDialog("No ads available yet");
        answer(false);
        return;
    }
    // One video at a time: the unit reports a loaded video only when nothing plays, so
    // a pending caller here means the SDK dropped a show without a notice.
    AnswerPendingShow(false);

    Log::Info("Displaying rewarded video...", "ShowRewardedVideo");
    // Parked before Show so that a result the SDK reports from inside that call finds its caller.
    pendingShow_ = std::move(onComplete);
    rewardedAd_->OnComplete.Subscribe([this](bool b) {
        Log::Debug(fmt::format("Received reward: {0}", b ? "True" : "False"), "ShowRewardedVideo");
        AnswerPendingShow(b);
    });
    lastRewardedPlace = rewardedPlace;
    OnBeforeRewardedShown.Invoke();
    rewardedAd_->Show();
}

void KelmAds::AdRevenuePaidEvent(const std::string& adUnitId, const engine::AdInfo& adInfo) {
    Log::Info("--> On Ad Impression", "AdRevenuePaidEvent");
    Ads::AdUnitType type;
    // The empty checks keep a notice without an id from matching a format whose unit is not
    // configured. App-open is not matched and ends as unknown.
    if (!adUnitId.empty() && adUnitId == bannerAdUnit) type = Ads::AdUnitType::Banner;
    else if (!adUnitId.empty() && adUnitId == interstitialAdUnit) type = Ads::AdUnitType::Interstitial;
    else if (!adUnitId.empty() && adUnitId == rewardedAdUnit) type = Ads::AdUnitType::Rewarded;
    else {
        Log::Error("Unknown ad unit impression", "AdRevenuePaidEvent");
        return;
    }
    Ads::links::LogImpression(type, adInfo, adUnitId, "");
    Ads::links::LogRealtimeRevenue(adInfo.revenue);
    Log::Debug(fmt::format("Tracked {0} impression event.", Ads::AdUnitTypeName(type)), "AdRevenuePaidEvent");
}

// Does not match the unit against the known ones, so an impression AdRevenuePaidEvent rejects as
// unknown is still reported to attribution.
void KelmAds::AdRevenuePaidAppsflyerEvent(const std::string& adUnitId, const engine::AdInfo& adInfo) {
    Log::Info("--> On Ad Impression to Appsflyer", "AdRevenuePaidAppsflyerEvent");
    auto* attribution = SdkServices::Attribution();
    if (!attribution) return;
    engine::AdRevenueRecord record;
    record.monetizationNetwork = adInfo.networkName;
    record.mediationNetwork = kMediationName;
    record.revenue = adInfo.revenue;
    record.currency = "USD";
    record.extra = {{"AdUnitID", adUnitId}};
    attribution->LogAdRevenue(record);
}

void KelmAds::ShowMediationDebugger() {
    // Falls back to the installed backend, so the screen can be asked for before Init has run.
    auto* sdk = sdk_ ? sdk_ : engine::AdMediationService::Current();
    if (sdk) sdk->ShowMediationDebugger();
}

}  // namespace Kelm::Core
