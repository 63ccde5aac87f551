/*
 * Builds one record per paid impression, with the ad type in the record's name instead of in a
 * "type" entry.
 */
#pragma once
// A paid ad impression; the type names the record ("rewarded_impression").
#include <string>

#include "analytics/EventBase.h"
#include "analytics/StringUtils.h"
#include "sdk/AdUnitType.h"

namespace Kelm::Analytics::Events {

class ImpressionEvent : public EventBase {
public:
    ImpressionEvent(Ads::AdUnitType type, const std::string& creativeId, const std::string& network,
                    const std::string& placementId, double revenue, const std::string& rewardedPlace)
        : EventBase(Internal::Utils::StringUtils::GetAdType(type) + "_impression") {
        // The type text is joined to the suffix in the base initializer, because the name has to
        // be ready when EventBase is constructed.
        AppendData({"creative_id", creativeId});
        AppendData({"network", network});
        AppendData({"placement_id", placementId});
        AppendData({"revenue", revenue});
        // An empty place leaves the key out altogether, and a place given for another ad type is
        // ignored.
        if (type == Ads::AdUnitType::Rewarded && !rewardedPlace.empty()) AppendData({"rewarded_place", rewardedPlace});
    }
};

}  // namespace Kelm::Analytics::Events
