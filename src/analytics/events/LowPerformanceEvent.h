#pragma once
// The frame rate fell below the threshold during a level.
#include <string>

#include "analytics/EventBase.h"

namespace Kelm::Analytics::Events {

class LowPerformanceEvent : public EventBase {
public:
    LowPerformanceEvent(std::int32_t level, float fps, std::int32_t threshold)
        : LowPerformanceEvent(std::to_string(level), fps, threshold) {}
    LowPerformanceEvent(const std::string& level, float fps, std::int32_t threshold) : EventBase("low_performance") {
        AppendData({"level", level});
        AppendData({"fps", fps});
        AppendData({"threshold", threshold});
    }
};

}  // namespace Kelm::Analytics::Events
