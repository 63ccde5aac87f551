#pragma once
// A session began (at launch, or after 30 minutes of play).
#include "analytics/EventBase.h"

namespace Kelm::Analytics::Events {

class SessionStartEvent : public EventBase {
public:
    SessionStartEvent(std::int64_t sessionId, std::int32_t sessionNumber) : EventBase("session_start") {
        AppendData({"session_id", sessionId});
        AppendData({"session_number", sessionNumber});
    }
};

}  // namespace Kelm::Analytics::Events
