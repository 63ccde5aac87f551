#pragma once
// A cross-promotion creative was pressed (nothing in this build raises it).
#include <string>

#include "analytics/EventBase.h"

namespace Kelm::Analytics::Events {

class CrossPromoClickEvent : public EventBase {
public:
    CrossPromoClickEvent(const std::string& gameId, const std::string& gameName, const std::string& creative)
        : EventBase("cross_promo_click") {
        AppendData({"game_id", gameId});
        AppendData({"game_name", gameName});
        AppendData({"creative", creative});
    }
};

}  // namespace Kelm::Analytics::Events
