/*
 * Builds the "level_event" record: fixed entries first, then the caller's extras in their given
 * order.
 */
#pragma once
// A level started, finished or failed.
#include <string>

#include "analytics/AnalyticsValue.h"
#include "analytics/LevelStatus.h"
#include "analytics/EventBase.h"

namespace Kelm::Analytics::Events {

class LevelEvent : public EventBase {
public:
    // Turns the number into text and delegates, so level 7 and level "7" give the same record and
    // the entries are listed in one place.
    LevelEvent(std::int32_t level, std::int32_t progress, float duration, LevelStatus status, std::int32_t playCount,
               const PellamSDK::Analytics::AnalyticsParameters& extraParams = {})
        : LevelEvent(std::to_string(level), progress, duration, status, playCount, extraParams) {}
    LevelEvent(const std::string& level, std::int32_t progress, float duration, LevelStatus status,
               std::int32_t playCount, const PellamSDK::Analytics::AnalyticsParameters& extraParams = {})
        : EventBase("level_event") {
        AppendData({"level", level});
        AppendData({"progress", progress});
        AppendData({"duration", duration});
        // Sent as the enum's number; reordering LevelStatus would change the meaning of reported
        // data.
        AppendData({"status", static_cast<std::int32_t>(status)});
        AppendData({"play_count", playCount});
        // With no extras the loop adds nothing and the record ends at play_count.
        for (const auto& p : extraParams) AppendData({p.key, p.value.ToText()});
    }
};

}  // namespace Kelm::Analytics::Events
