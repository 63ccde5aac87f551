#pragma once
// A loaded line item expired before it was shown.
#include <string>

#include <nlohmann/json.hpp>

#include "analytics/EventBase.h"

namespace Kelm::Analytics::Events {

class AdExpiredEvent : public EventBase {
public:
    AdExpiredEvent(const std::string& type, const std::string& lineItemName, const std::string& network,
                   const std::string& stepback, bool isLat)
        : EventBase("ad_expired") {
        AppendData({"type", type});
        AppendData({"line_item_name", lineItemName});
        AppendData({"network", network});
        AppendData({"stepback", stepback});
        AppendData({"is_lat", isLat ? "1" : "0"});
    }

    // From the native report's JSON ({"type":..,"line_item_name":..,"network":..,"stepback":..});
    // fields it lacks (or text that is not JSON) read as empty.
    static AdExpiredEvent FromData(const std::string& data, bool isLat) {
        auto j = nlohmann::json::parse(data, nullptr, false);
        auto field = [&](const char* key) {
            if (!j.is_object() || !j.contains(key)) return std::string();
            const auto& v = j[key];
            return v.is_string() ? v.get<std::string>() : v.dump();
        };
        return AdExpiredEvent(field("type"), field("line_item_name"), field("network"), field("stepback"), isLat);
    }
};

}  // namespace Kelm::Analytics::Events
