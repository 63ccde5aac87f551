#pragma once
// Where the SDK analytics and the review prompt find the outside services the
// app chose for this run: the analytics service, push messaging and the
// store's review service. Set before the SDK object is created; each may be
// null, which reads as "the service is not there" (events are then dropped,
// no token arrives, no review sheet opens).
namespace engine {
class AnalyticsService;
class PushMessagingService;
class ReviewService;
}  // namespace engine

namespace Kelm::Analytics {

struct AnalyticsServices {
    static engine::AnalyticsService* Analytics();
    static engine::PushMessagingService* Push();
    static engine::ReviewService* Review();

    static void SetAnalytics(engine::AnalyticsService* s);
    static void SetPush(engine::PushMessagingService* s);
    static void SetReview(engine::ReviewService* s);
    static void Clear();
};

}  // namespace Kelm::Analytics
