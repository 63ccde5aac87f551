/*
 * Answers review requests and launches with preset codes, tied together by a set of open tickets:
 * a successful request adds an id and a successful launch removes it. Result, counters and log
 * line are settled inside the call; the callback is what waits, on FrameDelay or on the presenter.
 */
#include "platform/services/ScriptedReviewService.h"

#include "platform/core/Log.h"
#include "platform/services/FrameDelay.h"

namespace engine {

ScriptedReviewService::ScriptedReviewService() = default;
ScriptedReviewService::~ScriptedReviewService() { *alive_ = false; }

void ScriptedReviewService::RequestReviewFlow(
    std::function<void(ReviewErrorCode, std::optional<ReviewInfo>)> onDone) {
    ++requestCalls_;
    ReviewErrorCode code = requestError_;
    std::optional<ReviewInfo> info;
    // A failed request uses up no number and passes an empty optional on.
    if (code == ReviewErrorCode::NoError) {
        info = ReviewInfo{"review-ticket-" + std::to_string(nextTicket_++)};
        openTickets_.insert(info->id);
    }
    Log::Info(std::string("Store review: review flow requested; answer ") + ReviewErrorCodeName(code));
    FrameDelay::Post(
        latencyFrames_, [code, info, onDone = std::move(onDone)] {
            if (onDone) onDone(code, info);
        },
        alive_);
}

void ScriptedReviewService::LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> onDone) {
    ++launchCalls_;
    ReviewErrorCode code = launchError_;
    // The erase both checks and spends the ticket: launching review-ticket-1 twice erases 1, then
    // 0, giving InvalidRequest. A preset error skips the erase, so that ticket stays open.
    if (code == ReviewErrorCode::NoError && openTickets_.erase(info.id) == 0) code = ReviewErrorCode::InvalidRequest;
    if (code == ReviewErrorCode::NoError) ++sheetsShown_;
    Log::Info(std::string("Store review: review sheet launched; answer ") + ReviewErrorCodeName(code));
    // Failed launches bypass the presenter and answer after the latency.
    if (code == ReviewErrorCode::NoError && presenter_) {
        presenter_([onDone = std::move(onDone)] {
            if (onDone) onDone(ReviewErrorCode::NoError);
        });
        return;
    }
    FrameDelay::Post(
        latencyFrames_, [code, onDone = std::move(onDone)] {
            if (onDone) onDone(code);
        },
        alive_);
}

}  // namespace engine
