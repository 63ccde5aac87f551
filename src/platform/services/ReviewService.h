#pragma once
// The store's in-app review: first ask for a review flow (the store answers
// with a ticket for one review sheet), then launch the sheet with that ticket.
// Both answers arrive once, on the main thread, with an error code.
#include <functional>
#include <optional>
#include <string>

namespace engine {

enum class ReviewErrorCode {
    NoError = 0,
    StoreNotFound = 1,        // no store app on the device
    ServiceUnavailable = 2,   // the store cannot take reviews now
    NetworkError = 3,
    InvalidRequest = 4,       // e.g. launched with a used ticket
    InternalError = 5,
};

const char* ReviewErrorCodeName(ReviewErrorCode code);  // "NoError", "StoreNotFound", ...

// The store's ticket for one review sheet; used once.
struct ReviewInfo {
    std::string id;
};

class ReviewService {
public:
    virtual ~ReviewService() = default;

    // info is set exactly when code is NoError.
    virtual void RequestReviewFlow(std::function<void(ReviewErrorCode code, std::optional<ReviewInfo> info)> onDone) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode code)> onDone) = 0;
};

}  // namespace engine
