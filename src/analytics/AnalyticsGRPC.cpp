/*
 * Counts each record before raising OnRecord, so listeners find it included.
 */
#include "analytics/AnalyticsGRPC.h"

namespace Kelm::Analytics {

void AnalyticsGRPC::Send(const EventBase& event) {
    ++sent_;
    OnRecord.Invoke(event);
}

}  // namespace Kelm::Analytics
