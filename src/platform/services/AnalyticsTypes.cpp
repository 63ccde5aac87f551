/*
 * Builds typed parameters and turns an event into a single JSON object, with the variant's active
 * alternative deciding each parameter's type name and JSON value.
 */
#include "platform/services/AnalyticsTypes.h"

#include <nlohmann/json.hpp>

namespace engine {

AnalyticsParameter AnalyticsParameter::Text(std::string name, std::string value) {
    return {std::move(name), std::move(value)};
}
AnalyticsParameter AnalyticsParameter::Int(std::string name, long long value) { return {std::move(name), value}; }
AnalyticsParameter AnalyticsParameter::Float(std::string name, double value) { return {std::move(name), value}; }

const char* AnalyticsParameter::TypeName() const {
    // The index follows the order of the alternatives in the variant's declaration, so reordering
    // them there changes the names written here.
    switch (value.index()) {
        case 0: return "text";
        case 1: return "int";
        default: return "float";
    }
}

const AnalyticsParameter* AnalyticsEvent::Find(const std::string& parameterName) const {
    // With duplicate names the first one added wins; the pointer is good only while the parameters
    // vector is unchanged.
    for (const auto& p : parameters)
        if (p.name == parameterName) return &p;
    return nullptr;
}

std::string AnalyticsEvent::ToJson(const std::string& id) const {
    nlohmann::ordered_json j;
    if (!id.empty()) j["id"] = id;
    j["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    j["name"] = name;
    // Set before the loop so that an event without parameters still carries "params":[].
    j["params"] = nlohmann::ordered_json::array();
    for (const auto& p : parameters) {
        nlohmann::ordered_json pj;
        pj["name"] = p.name;
        pj["type"] = p.TypeName();
        std::visit([&](const auto& v) { pj["value"] = v; }, p.value);
        j["params"].push_back(std::move(pj));
    }
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
