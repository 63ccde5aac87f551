#pragma once
// One parameter of a game analytics event as the game hands it over: a key and
// a loosely typed value. The facade maps the value kinds onto the analytics
// service's kinds (integers, floats, text; bools and "no value" become text).
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace PellamSDK::Analytics {

struct AnalyticsValue {
    // monostate = no value (sent as the text "null").
    using Storage = std::variant<std::monostate, int, long long, float, double, bool, std::string>;

    AnalyticsValue() = default;
    AnalyticsValue(std::monostate) {}
    AnalyticsValue(int v) : value(v) {}
    AnalyticsValue(long long v) : value(v) {}
    AnalyticsValue(long v) : value(static_cast<long long>(v)) {}
    AnalyticsValue(float v) : value(v) {}
    AnalyticsValue(double v) : value(v) {}
    AnalyticsValue(bool v) : value(v) {}
    AnalyticsValue(std::string v) : value(std::move(v)) {}
    AnalyticsValue(const char* v) : value(v ? Storage(std::string(v)) : Storage()) {}

    // The value as the debug line and text parameters show it: invariant
    // culture numbers, "True"/"False", "null".
    std::string ToText() const;

    Storage value;
};

struct AnalyticsPair {
    std::string key;
    AnalyticsValue value;
};

using AnalyticsParameters = std::vector<AnalyticsPair>;

}  // namespace PellamSDK::Analytics
