/*
 * Holds the bid script, the SDK settings the game chose and a log of its requests. A test queues
 * bids or sets the default, the game calls RequestVideoBid, and the answer arrives frames later.
 * Requests are answered whether or not Initialize was called, so a test that cares about that
 * order must check it through the getters.
 */
#pragma once
// A header-bidding SDK whose answers the test decides: each request takes the
// next queued ScriptedBid (the default when none is queued).
#include <deque>
#include <memory>
#include <vector>

#include "platform/services/HeaderBiddingService.h"

namespace engine {

// The ok flag decides which fields reach the answer: price and payload when true, errorCode and
// errorMessage when false. The latency applies to both.
struct ScriptedBid {
    bool ok = true;
    double price = 5.0;  // US dollars per thousand impressions
    std::string payload = "sim-bid";
    int errorCode = 204;
    std::string errorMessage = "No bid";
    int latencyFrames = 2;
};

class ScriptedHeaderBiddingService : public HeaderBiddingService {
public:
    ScriptedHeaderBiddingService();
    ~ScriptedHeaderBiddingService() override;

    void SetDefaultBid(const ScriptedBid& bid) { defaultBid_ = bid; }
    void QueueBid(const ScriptedBid& bid) { bids_.push_back(bid); }

    void Initialize(const std::string& appId) override;
    // Becomes true as soon as Initialize gets a non-empty app id, with no frames of delay. An
    // empty id is still counted as a call but reads as not initialised.
    bool IsInitialized() const override { return !appId_.empty(); }
    void SetLogging(bool enabled) override { logging_ = enabled; }
    void SetTesting(bool enabled) override { testing_ = enabled; }
    void SetUseGeoLocation(bool enabled) override { geoLocation_ = enabled; }
    void SetMediationNetwork(const std::string& network) override { mediationNetwork_ = network; }
    void RequestVideoBid(int width, int height, const std::string& slotId,
                         std::function<void(const BidResult&)> onAnswer) override;

    const std::string& AppId() const { return appId_; }
    int InitializeCalls() const { return initializeCalls_; }
    bool Logging() const { return logging_; }
    bool Testing() const { return testing_; }
    bool UseGeoLocation() const { return geoLocation_; }
    const std::string& MediationNetwork() const { return mediationNetwork_; }
    struct Request {
        int width, height;
        std::string slotId;
    };
    // Entries are added when the request is made, so they show up before the answer does.
    const std::vector<Request>& Requests() const { return requests_; }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ScriptedBid defaultBid_;
    std::deque<ScriptedBid> bids_;
    std::string appId_, mediationNetwork_;
    int initializeCalls_ = 0;
    bool logging_ = false, testing_ = false, geoLocation_ = false;
    std::vector<Request> requests_;
};

}  // namespace engine
