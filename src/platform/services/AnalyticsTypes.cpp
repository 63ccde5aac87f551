#include "platform/services/AnalyticsTypes.h"

namespace engine {

AnalyticsParameter AnalyticsParameter::Text(std::string name, std::string value) {
    return {std::move(name), std::move(value)};
}
AnalyticsParameter AnalyticsParameter::Int(std::string name, long long value) { return {std::move(name), value}; }
AnalyticsParameter AnalyticsParameter::Float(std::string name, double value) { return {std::move(name), value}; }

const char* AnalyticsParameter::TypeName() const {
    switch (value.index()) {
        case 0: return "text";
        case 1: return "int";
        default: return "float";
    }
}

const AnalyticsParameter* AnalyticsEvent::Find(const std::string& parameterName) const {
    for (const auto& p : parameters)
        if (p.name == parameterName) return &p;
    return nullptr;
}

}  // namespace engine
