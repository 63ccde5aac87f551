/*
 * Builds a record from the prompt's three settings.
 */
#pragma once
// The rate-us prompt was shown.
#include "analytics/EventBase.h"

namespace Kelm::Analytics::Events {

class RateUsImpressionEvent : public EventBase {
public:
    // The parameters and keys match the last three of RateUsChoiceEvent; keep them alike so that
    // impressions and answers can be compared.
    RateUsImpressionEvent(std::int32_t configShowLevel, std::int32_t configShowSession, std::int32_t configShowType)
        : EventBase("rate_us_impression") {
        AppendData({"config_show_level", configShowLevel});
        AppendData({"config_show_session", configShowSession});
        AppendData({"config_show_type", configShowType});
    }
};

}  // namespace Kelm::Analytics::Events
