/*
 * Turns each bid request into one scripted answer, delivered through FrameDelay after that bid's
 * own latency. The answer is fixed when the request is made, so later script changes do not alter
 * one already on its way.
 */
#include "platform/services/ScriptedHeaderBiddingService.h"

#include "platform/services/FrameDelay.h"

namespace engine {

ScriptedHeaderBiddingService::ScriptedHeaderBiddingService() = default;
ScriptedHeaderBiddingService::~ScriptedHeaderBiddingService() { *alive_ = false; }

void ScriptedHeaderBiddingService::Initialize(const std::string& appId) {
    appId_ = appId;
    ++initializeCalls_;
}

void ScriptedHeaderBiddingService::RequestVideoBid(int width, int height, const std::string& slotId,
                                                   std::function<void(const BidResult&)> onAnswer) {
    requests_.push_back({width, height, slotId});
    // Copied rather than referenced, since pop_front destroys the queued bid.
    ScriptedBid bid = defaultBid_;
    if (!bids_.empty()) {
        bid = bids_.front();
        bids_.pop_front();
    }
    // Slot and size are echoed on failure too, so a caller can match the answer to its request.
    BidResult r;
    r.ok = bid.ok;
    r.slotId = slotId;
    r.width = width;
    r.height = height;
    if (bid.ok) {
        r.price = bid.price;
        r.payload = bid.payload;
    } else {
        r.errorCode = bid.errorCode;
        r.errorMessage = bid.errorMessage;
    }
    FrameDelay::Post(
        bid.latencyFrames, [onAnswer = std::move(onAnswer), r] {
            if (onAnswer) onAnswer(r);
        },
        alive_);
}

}  // namespace engine
