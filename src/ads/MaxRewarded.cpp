/*
 * Runs one rewarded unit through a repeating cycle: set the price ceiling, load, show, report the
 * result, ask for the next load. The constructor starts it, either through a header bid or through
 * AutoRequest; after that the SDK's notices drive it, each filtered by unit id. IsFetching and
 * bidPending_ keep Request from starting a second load while one is under way. A reward notice
 * just sets _receivedReward; the hidden notice turns it into the result passed to Complete, so the
 * reward has to arrive before hidden to count.
 */
#include "ads/MaxRewarded.h"

#include <fmt/format.h>

#include "ads/AdsSdkLinks.h"
#include "ads/Digger.h"
#include "ads/KelmAds.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/HeaderBiddingService.h"
#include "sdk/Log.h"

namespace Kelm::Ads::Max {

namespace {
// The header-bidding video slot the rewarded unit asks for.
constexpr int kBidWidth = 320;
constexpr int kBidHeight = 480;
}  // namespace

MaxRewarded::MaxRewarded(std::string adUnit, bool autoFetch) : RewardedAd(std::move(adUnit), autoFetch) {
    isFirstRewardedVideoRequest = true;
    sdk_ = engine::AdMediationService::Current();
    RegisterEvents();

    auto& ads = Core::KelmAds::Instance();
    auto* bidder = engine::HeaderBiddingService::Current();
    if (ads.IsAmazonEnabled() && isFirstRewardedVideoRequest && bidder) {
        isFirstRewardedVideoRequest = false;
        // Set before the request goes out: the bidder may answer at once, and until it does
        // Request must not start a load without the bid.
        bidPending_ = true;
        // The bid may come back after the unit is destroyed; the weak pointer tells the callback
        // whether this still exists before it touches a member.
        std::weak_ptr<bool> alive = alive_;
        bidder->RequestVideoBid(kBidWidth, kBidHeight, ads.GetAmazonRewardedSlotId(),
                                [this, alive](const engine::BidResult& result) {
                                    if (alive.expired()) return;  // the unit went while the bid was out
                                    bidPending_ = false;
                                    if (!sdk_) return;
                                    // A failed bid is handed over too, under its own key, and the
                                    // load follows in both cases.
                                    if (result.ok)
                                        sdk_->SetRewardedAdLocalExtraParameter(_adUnit, "amazon_ad_response", result);
                                    else
                                        sdk_->SetRewardedAdLocalExtraParameter(_adUnit, "amazon_ad_error", result);
                                    LoadAfterBid();
                                });
        return;
    }
    AutoRequest();
}

MaxRewarded::~MaxRewarded() {
    alive_.reset();
    UnregisterEvents();
}

void MaxRewarded::LoadAfterBid() {
    // The clock starts after the bid, so the reported load time leaves out the wait for it.
    _adRequestStartTime = engine::Time::Now();
    // The ceiling has to be in place before LoadRewardedAd for it to apply to this load.
    Digger::Rewarded::SetFirstRewardedCeiling(_adUnit);
    IsFetching = true;
    if (sdk_) sdk_->LoadRewardedAd(_adUnit);
}

void MaxRewarded::Request() {
    // IsLoaded asks the SDK, not _isLoaded, so a flag left over from an expired video does not by
    // itself block the reload.
    if (IsFetching || bidPending_ || IsLoaded()) return;
    _isLoaded = false;
    IsFetching = true;
    _isShowing = false;
    _adRequestStartTime = engine::Time::Now();
    Digger::Rewarded::SetFirstRewardedCeiling(_adUnit);
    if (sdk_) sdk_->LoadRewardedAd(_adUnit);
}

void MaxRewarded::Show() {
    // Does not check readiness; KelmAds does that before calling. _isShowing is set before the SDK
    // call so that a reward reported during it counts.
    _isLoaded = false;
    _isShowing = true;
    if (sdk_) sdk_->ShowRewardedAd(_adUnit);
}

bool MaxRewarded::IsLoaded() const { return sdk_ && sdk_->IsRewardedAdReady(_adUnit); }

void MaxRewarded::RegisterEvents() {
    // loaded_ stands for all six handles, so a repeated call does not subscribe twice.
    if (!sdk_ || loaded_) return;
    loaded_ = sdk_->OnRewardedAdLoaded.Subscribe(
        [this](const std::string& id, const engine::AdInfo& info) { OnAdLoadedEvent(id, info); });
    loadFailed_ = sdk_->OnRewardedAdLoadFailed.Subscribe(
        [this](const std::string& id, const engine::AdError& e) { OnAdLoadFailedEvent(id, e); });
    displayFailed_ = sdk_->OnRewardedAdDisplayFailed.Subscribe(
        [this](const std::string& id, const engine::AdError& e, const engine::AdInfo& info) {
            OnAdDisplayFailedEvent(id, e, info);
        });
    reward_ = sdk_->OnRewardedAdReceivedReward.Subscribe(
        [this](const std::string& id, const engine::AdReward&, const engine::AdInfo&) { OnAdReceivedRewardEvent(id); });
    hidden_ = sdk_->OnRewardedAdHidden.Subscribe(
        [this](const std::string& id, const engine::AdInfo&) { OnAdHiddenEvent(id); });
    expired_ = sdk_->OnRewardedAdExpired.Subscribe(
        [this](const std::string& id, const engine::AdInfo&) { OnAdExpiredEvent(id); });
}

void MaxRewarded::UnregisterEvents() {
    // Cleared ahead of the guard, so our own listeners are dropped even when there is no SDK or an
    // earlier call has already unsubscribed.
    OnComplete.Clear();
    OnAdLoaded.Clear();
    OnAdFailed.Clear();
    if (!sdk_ || !loaded_) return;
    sdk_->OnRewardedAdLoaded.Unsubscribe(loaded_);
    sdk_->OnRewardedAdLoadFailed.Unsubscribe(loadFailed_);
    sdk_->OnRewardedAdDisplayFailed.Unsubscribe(displayFailed_);
    sdk_->OnRewardedAdReceivedReward.Unsubscribe(reward_);
    sdk_->OnRewardedAdHidden.Unsubscribe(hidden_);
    sdk_->OnRewardedAdExpired.Unsubscribe(expired_);
    loaded_ = loadFailed_ = displayFailed_ = reward_ = hidden_ = expired_ = {};
}

void MaxRewarded::OnAdLoadedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo) {
    if (adUnitId != _adUnit) return;
    engine::Log::Info(fmt::format("Loaded rewarded with revenue: {}", adInfo.revenue));
    // Revenue is per impression and the adjuster wants CPM: 0.0125 dollars becomes 12.5.
    Digger::Rewarded::SetRewardedCeiling(_adUnit, static_cast<float>(adInfo.revenue * 1000.0));
    double seconds = std::chrono::duration<double>(engine::Time::Now() - _adRequestStartTime).count();
    Components::Log::Debug(fmt::format("Rewarded Ad loaded in {}", seconds), "OnAdLoadedEvent");
    // Load times are reported under the banner type for every format.
    links::LogAdStatistics(AdUnitType::Banner, seconds, adInfo);
    OnAdLoadedCallback();
}

void MaxRewarded::OnAdLoadFailedEvent(const std::string& adUnitId, const engine::AdError& error) {
    if (adUnitId != _adUnit) return;
    OnAdFailedCallback(error.message);
}

void MaxRewarded::OnAdDisplayFailedEvent(const std::string& adUnitId, const engine::AdError& error,
                                         const engine::AdInfo&) {
    if (adUnitId != _adUnit) return;
    OnAdFailedToPlayCallback(error.message);
}

void MaxRewarded::OnAdReceivedRewardEvent(const std::string& adUnitId) {
    if (adUnitId != _adUnit) return;
    // Only a video on screen can earn: a reward notice that straggles in after
    // hidden must not pay out on the next video.
    if (_isShowing) _receivedReward = true;
}

void MaxRewarded::OnAdHiddenEvent(const std::string& adUnitId) {
    if (adUnitId != _adUnit) return;
    AutoRequest();
    engine::Log::Info(std::string("Received Reward: ") + (_receivedReward ? "True" : "False"));
    bool result = _receivedReward;
    _receivedReward = false;  // before the handlers run: one of them may show the next video
    Complete(result);
}

void MaxRewarded::OnAdExpiredEvent(const std::string& adUnitId) {
    if (adUnitId != _adUnit) return;
    OnAdExpiredCallback();
}

void MaxRewarded::OnAdLoadedCallback() {
    _isLoaded = true;
    ResetBackoff();
    IsFetching = false;
    OnRewardedLoaded.Invoke();
    OnAdLoaded.Invoke();
}

void MaxRewarded::OnAdFailedCallback(const std::string&) {
    // Cleared before AutoRequest, since Request returns at once while it is set.
    IsFetching = false;
    _retryCount += 1;
    AutoRequest();
    OnAdFailed.Invoke();
}

void MaxRewarded::OnAdFailedToPlayCallback(const std::string&) {
    // A video that could not play ends its show with false, which is how KelmAds gets to answer
    // its waiting caller.
    Complete(false);
    AutoRequest();
}

void MaxRewarded::OnAdExpiredCallback() { AutoRequest(); }

}  // namespace Kelm::Ads::Max
