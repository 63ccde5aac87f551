#pragma once
// Time the player spent engaged (nothing in this build raises it).
#include <string>

#include "analytics/EventBase.h"

namespace Kelm::Analytics::Events {

class UserEngagement : public EventBase {
public:
    UserEngagement(std::int64_t engagementTimeMsec, const std::string& origin) : EventBase("engagement") {
        AppendData({"engagement_time_msec", engagementTimeMsec});
        AppendData({"origin", origin});
    }
};

}  // namespace Kelm::Analytics::Events
