/*
 * Reads a line-item report from JSON text and turns each failure into an empty result, so callers
 * need no exception handling for bad input.
 */
#include "analytics/StepbackFillEvent.h"

#include <nlohmann/json.hpp>

namespace Kelm::Analytics {

std::optional<StepbackFillEvent> StepbackFillEvent::FromJson(const std::string& text) {
    try {
        auto j = nlohmann::json::parse(text);
        if (!j.is_object()) return std::nullopt;
        StepbackFillEvent f;
        // value() falls back only when the key is missing. A present field of the wrong type, such
        // as "duration":"850", throws and voids the whole report.
        f.AdType = j.value("ad_type", std::string());
        f.Network = j.value("network", std::string());
        f.LineItemName = j.value("line_item_name", std::string());
        f.Duration = j.value("duration", std::int64_t{0});
        f.FillIndex = j.value("fill_index", std::int32_t{0});
        f.PreviousFillIndex = j.value("previous_fill_index", std::int32_t{0});
        f.CurrentFloor = j.value("current_floor", 0.0);
        f.PreviousFloor = j.value("previous_floor", 0.0);
        return f;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace Kelm::Analytics
