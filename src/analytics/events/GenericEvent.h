#pragma once
// A custom event without data; the key names the record.
#include <string>

#include "analytics/EventBase.h"

namespace Kelm::Analytics::Events {

class GenericEvent : public EventBase {
public:
    explicit GenericEvent(const std::string& key) : EventBase(key) {}
};

}  // namespace Kelm::Analytics::Events
