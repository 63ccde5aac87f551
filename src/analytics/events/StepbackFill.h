/*
 * Flattens a StepbackFillEvent into a "line_item_request" record, adding what the fill does not
 * supply here: ad type, is_lat and the outcome.
 */
#pragma once
// One line-item request of the floor-price SDK (sampling users only).
#include "analytics/StepbackFillEvent.h"
#include "analytics/StringUtils.h"
#include "analytics/EventBase.h"

namespace Kelm::Analytics::Events {

class StepbackFill : public EventBase {
public:
    // The outcome comes from the success argument, not from the fill, and is written as "1" or
    // "0".
    StepbackFill(Ads::AdUnitType type, const StepbackFillEvent& fill, bool isLat, bool success)
        : EventBase("line_item_request") {
        AppendData({"ad_type", Internal::Utils::StringUtils::GetAdType(type)});
        AppendData({"is_lat", isLat ? "1" : "0"});
        AppendData({"network", fill.Network});
        AppendData({"line_item_name", fill.LineItemName});
        AppendData({"duration", fill.Duration});
        AppendData({"status", success ? "1" : "0"});
        // The current and previous index and floor are sent side by side, so one record shows the
        // step without looking up the request before it.
        AppendData({"fill_index", fill.FillIndex});
        AppendData({"previous_fill_index", fill.PreviousFillIndex});
        AppendData({"current_floor", fill.CurrentFloor});
        AppendData({"previous_floor", fill.PreviousFloor});
    }
};

}  // namespace Kelm::Analytics::Events
