/*
 * Finds events by exact name with a linear scan of the stored list, so results keep delivery order
 * and repeats count separately.
 */
#include "platform/services/AnalyticsMemoryBackend.h"

namespace engine {

std::vector<AnalyticsEvent> AnalyticsMemoryBackend::EventsNamed(const std::string& name) const {
    std::vector<AnalyticsEvent> out;
    for (const auto& e : events_)
        if (e.name == name) out.push_back(e);
    return out;
}

int AnalyticsMemoryBackend::Count(const std::string& name) const {
    int n = 0;
    for (const auto& e : events_)
        if (e.name == name) ++n;
    return n;
}

}  // namespace engine
