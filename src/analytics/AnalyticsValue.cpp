#include "analytics/AnalyticsValue.h"

#include <fmt/format.h>

namespace PellamSDK::Analytics {

std::string AnalyticsValue::ToText() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(long long v) const { return std::to_string(v); }
        // Shortest text that reads back as the same number, with a '.' whatever the locale.
        std::string operator()(float v) const { return fmt::format("{}", v); }
        std::string operator()(double v) const { return fmt::format("{}", v); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace PellamSDK::Analytics
