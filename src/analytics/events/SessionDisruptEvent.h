#pragma once
// Seconds played since the previous session record.
#include "analytics/EventBase.h"

namespace Kelm::Analytics::Events {

class SessionDisruptEvent : public EventBase {
public:
    explicit SessionDisruptEvent(float timeSpentSeconds) : EventBase("session_disrupt") {
        AppendData({"time_spent", timeSpentSeconds});
    }
};

}  // namespace Kelm::Analytics::Events
