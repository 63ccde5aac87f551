#pragma once
// The rewarded unit on the ad-mediation SDK. Before each load it asks the
// floor-price adjuster for a ceiling, after each load it tells it the price;
// the very first load of the unit can go through a header-bidding request,
// whose answer rides along with the load. Notices for other units are ignored.
#include <chrono>
#include <memory>
#include <string>

#include "ads/RewardedAd.h"
#include "platform/services/AdMediationService.h"

namespace Kelm::Ads::Max {

class MaxRewarded : public RewardedAd {
public:
    MaxRewarded(std::string adUnit, bool autoFetch);
    ~MaxRewarded() override;

    void Request() override;
    void Show() override;
    bool IsLoaded() const override;
    void RegisterEvents() override;
    void UnregisterEvents() override;

    bool isFirstRewardedVideoRequest = true;
    bool receivedReward() const { return _receivedReward; }
    // The header-bidding request went out and its answer is awaited.
    bool IsBidPending() const { return bidPending_; }

    // The unit's notices, as the SDK delivers them.
    void OnAdLoadedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnAdLoadFailedEvent(const std::string& adUnitId, const engine::AdError& error);
    void OnAdDisplayFailedEvent(const std::string& adUnitId, const engine::AdError& error, const engine::AdInfo& adInfo);
    void OnAdReceivedRewardEvent(const std::string& adUnitId);
    void OnAdHiddenEvent(const std::string& adUnitId);
    void OnAdExpiredEvent(const std::string& adUnitId);

private:
    void OnAdLoadedCallback();
    void OnAdFailedCallback(const std::string& message);
    void OnAdFailedToPlayCallback(const std::string& message);
    void OnAdExpiredCallback();
    void LoadAfterBid();

    std::chrono::system_clock::time_point _adRequestStartTime{};
    bool _receivedReward = false;
    bool bidPending_ = false;
    engine::AdMediationService* sdk_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    engine::EventHandle loaded_, loadFailed_, displayFailed_, reward_, hidden_, expired_;
};

}  // namespace Kelm::Ads::Max
