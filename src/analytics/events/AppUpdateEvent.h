#pragma once
// The first launch after the app changed version.
#include <string>

#include "analytics/EventBase.h"

namespace Kelm::Analytics::Events {

class AppUpdateEvent : public EventBase {
public:
    AppUpdateEvent(const std::string& from, const std::string& to) : EventBase("app_update") {
        AppendData({"from", from});
        AppendData({"to", to});
    }
};

}  // namespace Kelm::Analytics::Events
