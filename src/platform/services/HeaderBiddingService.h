#pragma once
// The header-bidding SDK: before the first rewarded load it asks its own
// demand for a video bid; the answer (a price, or why there is none) is handed
// to the mediation SDK with the load. Answers arrive on the main thread.
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct BidResult {
    bool ok = false;       // a bid came back
    double price = 0.0;    // the bid, US dollars per thousand impressions; when ok
    std::string payload;   // the SDK's opaque answer, passed on as is; when ok
    int errorCode = 0;     // when not ok
    std::string errorMessage;
    std::string slotId;    // the slot that was asked
    int width = 0, height = 0;
};

class HeaderBiddingService {
public:
    virtual ~HeaderBiddingService() = default;

    // The backend the app (or a test) installed; null when there is none.
    static HeaderBiddingService* Current();
    static void SetCurrent(std::shared_ptr<HeaderBiddingService> service);

    virtual void Initialize(const std::string& appId) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetLogging(bool enabled) = 0;
    virtual void SetTesting(bool enabled) = 0;
    virtual void SetUseGeoLocation(bool enabled) = 0;
    // Which mediation SDK the bids are meant for.
    virtual void SetMediationNetwork(const std::string& network) = 0;

    // Asks for a video bid of width x height for the slot; onAnswer runs once.
    virtual void RequestVideoBid(int width, int height, const std::string& slotId,
                                 std::function<void(const BidResult&)> onAnswer) = 0;
};

}  // namespace engine
