#pragma once
// A purchase in an in-game market (nothing in this build raises it).
#include <string>

#include "analytics/EventBase.h"

namespace Kelm::Analytics::Events {

class MarketEvent : public EventBase {
public:
    MarketEvent(const std::string& type, const std::string& id, std::int32_t cost) : EventBase("market_purchase") {
        AppendData({"type", type});
        AppendData({"id", id});
        AppendData({"cost", cost});
    }
};

}  // namespace Kelm::Analytics::Events
