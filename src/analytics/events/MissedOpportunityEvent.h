#pragma once
// An ad was wanted and none was loaded.
#include "ads/AdUnitType.h"
#include "analytics/StringUtils.h"
#include "analytics/EventBase.h"

namespace Kelm::Analytics::Events {

class MissedOpportunityEvent : public EventBase {
public:
    explicit MissedOpportunityEvent(Ads::AdUnitType type) : EventBase("missed_opportunity") {
        AppendData({"type", Internal::Utils::StringUtils::GetAdType(type)});
    }
};

}  // namespace Kelm::Analytics::Events
