#pragma once
// Keeps every delivered event in memory, for tests and tools.
#include <vector>

#include "platform/services/AnalyticsService.h"

namespace engine {

class AnalyticsMemoryBackend : public AnalyticsService {
public:
    const std::vector<AnalyticsEvent>& Events() const { return events_; }
    std::vector<AnalyticsEvent> EventsNamed(const std::string& name) const;
    int Count(const std::string& name) const;
    void Clear() { events_.clear(); }

protected:
    void Deliver(const AnalyticsEvent& event) override { events_.push_back(event); }

private:
    std::vector<AnalyticsEvent> events_;
};

}  // namespace engine
