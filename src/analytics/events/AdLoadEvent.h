/*
 * Builds the "ad_load" record entirely in the constructor, from the network's ad info plus the
 * caller's timing and counters.
 */
#pragma once
// An ad finished loading, with how long it took.
#include "analytics/EventBase.h"
#include "analytics/StringUtils.h"
#include "platform/services/AdMediationService.h"
#include "sdk/AdUnitType.h"

namespace Kelm::Analytics::Events {

class AdLoadEvent : public EventBase {
public:
    // Both counters are required arguments for each ad type but are recorded for rewarded ads
    // alone: a rewarded record has ten entries, other types have eight.
    AdLoadEvent(Ads::AdUnitType type, float loadTimeSeconds, const engine::AdInfo& adInfo, bool isLat,
                std::int32_t impressionCount, std::int32_t missedCount)
        : EventBase("ad_load") {
        AppendData({"type", Internal::Utils::StringUtils::GetAdType(type)});
        AppendData({"load_time", loadTimeSeconds});
        AppendData({"network", adInfo.networkName});
        AppendData({"network_placement", adInfo.networkPlacement});
        AppendData({"placement", adInfo.placement});
        AppendData({"creative_id", adInfo.creativeId});
        AppendData({"ad_unit", adInfo.adUnitId});
        AppendData({"is_lat", isLat ? "1" : "0"});
        // For other types the counters passed in are dropped, so a missing key here means "not
        // rewarded", not zero.
        if (type == Ads::AdUnitType::Rewarded) {
            AppendData({"impression_count", impressionCount});
            AppendData({"missed_count", missedCount});
        }
    }
};

}  // namespace Kelm::Analytics::Events
