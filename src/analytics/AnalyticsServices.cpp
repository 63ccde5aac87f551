/*
 * Keeps three process-wide pointers that start out null and change only through the setters and
 * Clear. Nothing here owns or deletes a service, so whoever set one must keep it alive until it is
 * replaced or cleared.
 */
#include "analytics/AnalyticsServices.h"

namespace Kelm::Analytics {
namespace {
engine::AnalyticsService* g_analytics = nullptr;
engine::PushMessagingService* g_push = nullptr;
engine::ReviewService* g_review = nullptr;
}  // namespace

engine::AnalyticsService* AnalyticsServices::Analytics() { return g_analytics; }
engine::PushMessagingService* AnalyticsServices::Push() { return g_push; }
engine::ReviewService* AnalyticsServices::Review() { return g_review; }
void AnalyticsServices::SetAnalytics(engine::AnalyticsService* s) { g_analytics = s; }
void AnalyticsServices::SetPush(engine::PushMessagingService* s) { g_push = s; }
void AnalyticsServices::SetReview(engine::ReviewService* s) { g_review = s; }
void AnalyticsServices::Clear() {
    g_analytics = nullptr;
    g_push = nullptr;
    g_review = nullptr;
}

}  // namespace Kelm::Analytics
