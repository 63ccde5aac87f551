#pragma once
// A store review service whose answers the test picks. Tickets are numbered;
// launching with one that was already used, or never issued, answers
// InvalidRequest, as the store does.
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "platform/services/ReviewService.h"

namespace engine {

class ScriptedReviewService : public ReviewService {
public:
    ScriptedReviewService();
    ~ScriptedReviewService() override;

    void SetRequestError(ReviewErrorCode code) { requestError_ = code; }  // every later request
    void SetLaunchError(ReviewErrorCode code) { launchError_ = code; }    // every later launch
    void SetLatencyFrames(int frames) { latencyFrames_ = frames; }
    // Shows each launched sheet on a screen; the launch answers once it is closed.
    // Unset, a sheet counts as shown and answers after the latency.
    using Presenter = std::function<void(std::function<void()> closed)>;
    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

    void RequestReviewFlow(std::function<void(ReviewErrorCode, std::optional<ReviewInfo>)> onDone) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> onDone) override;

    int RequestCalls() const { return requestCalls_; }
    int LaunchCalls() const { return launchCalls_; }
    // Review sheets actually shown to the player.
    int SheetsShown() const { return sheetsShown_; }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ReviewErrorCode requestError_ = ReviewErrorCode::NoError;
    ReviewErrorCode launchError_ = ReviewErrorCode::NoError;
    int latencyFrames_ = 1;
    int requestCalls_ = 0, launchCalls_ = 0, sheetsShown_ = 0, nextTicket_ = 1;
    std::set<std::string> openTickets_;
    Presenter presenter_;
};

}  // namespace engine
