#pragma once
// One line-item report of the floor-price SDK (a fill or a failure), as its
// native call-in hands it over in JSON:
//   {"ad_type":"REWARDED_VIDEO","network":"...","line_item_name":"...","duration":850,
//    "fill_index":2,"previous_fill_index":1,"current_floor":1.5,"previous_floor":2.0}
#include <cstdint>
#include <optional>
#include <string>

namespace Kelm::Analytics {

struct StepbackFillEvent {
    std::string AdType;  // "BANNER", "INTERSTITIAL" or "REWARDED_VIDEO"
    std::string Network;
    std::string LineItemName;
    std::int64_t Duration = 0;  // ms the request took
    std::int32_t FillIndex = 0;
    std::int32_t PreviousFillIndex = 0;
    double CurrentFloor = 0.0;
    double PreviousFloor = 0.0;

    // Nothing when the text is not such a report (missing fields read as empty or 0).
    static std::optional<StepbackFillEvent> FromJson(const std::string& text);
};

}  // namespace Kelm::Analytics
