#pragma once
// An ad was wanted and none was loaded.
#include "analytics/EventBase.h"
#include "analytics/StringUtils.h"
#include "sdk/AdUnitType.h"

namespace Kelm::Analytics::Events {

class MissedOpportunityEvent : public EventBase {
public:
    explicit MissedOpportunityEvent(Ads::AdUnitType type) : EventBase("missed_opportunity") {
        AppendData({"type", Internal::Utils::StringUtils::GetAdType(type)});
    }
};

}  // namespace Kelm::Analytics::Events
