#pragma once
// The very first launch on this install.
#include "analytics/EventBase.h"

namespace Kelm::Analytics::Events {

class FirstOpenEvent : public EventBase {
public:
    explicit FirstOpenEvent(std::int64_t firstOpenTimeMs) : EventBase("first_open") {
        AppendData({"first_open_time", firstOpenTimeMs});
    }
};

}  // namespace Kelm::Analytics::Events
