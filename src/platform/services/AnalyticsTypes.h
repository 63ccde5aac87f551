#pragma once
// One analytics event with typed parameters: text, 64-bit integer or 64-bit float.
#include <chrono>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, long long, double> value;

    static AnalyticsParameter Text(std::string name, std::string value);
    static AnalyticsParameter Int(std::string name, long long value);
    static AnalyticsParameter Float(std::string name, double value);

    bool IsText() const { return value.index() == 0; }
    bool IsInt() const { return value.index() == 1; }
    bool IsFloat() const { return value.index() == 2; }
    const char* TypeName() const;  // "text", "int", "float"
    bool operator==(const AnalyticsParameter&) const = default;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;  // in the order they were added
    std::chrono::system_clock::time_point time{};

    // The parameter of that name, or null.
    const AnalyticsParameter* Find(const std::string& parameterName) const;

    // One line of JSON: {"id" (when there is one), "time" (ms since the epoch), "name",
    // "params": [{"name", "type", "value"}...]}; text that is not UTF-8 is replaced, never thrown on.
    std::string ToJson(const std::string& id = {}) const;
};

}  // namespace engine
