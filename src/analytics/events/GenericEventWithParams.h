#pragma once
// A custom event; the key names the record, the caller's entries are its data.
#include <string>

#include "analytics/AnalyticsValue.h"
#include "analytics/EventBase.h"

namespace Kelm::Analytics::Events {

class GenericEventWithParams : public EventBase {
public:
    GenericEventWithParams(const std::string& key, const PellamSDK::Analytics::AnalyticsParameters& extraParams)
        : EventBase(key) {
        for (const auto& p : extraParams) AppendData({p.key, p.value.ToText()});
    }
};

}  // namespace Kelm::Analytics::Events
