#pragma once
// An ad was requested (nothing in this build raises it).
#include "analytics/EventBase.h"
#include "analytics/StringUtils.h"
#include "sdk/AdUnitType.h"

namespace Kelm::Analytics::Events {

class AdRequestEvent : public EventBase {
public:
    explicit AdRequestEvent(Ads::AdUnitType type) : EventBase("ad_request") {
        AppendData({"type", Internal::Utils::StringUtils::GetAdType(type)});
    }
};

}  // namespace Kelm::Analytics::Events
