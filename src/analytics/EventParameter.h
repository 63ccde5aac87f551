#pragma once
// One entry of a server-channel record's data: a key and a text value. Numbers
// are written the same way whatever the device's language (a '.' decimal point,
// shortest text that reads back as the same number).
#include <cstdint>
#include <string>

namespace Kelm::Analytics {

struct EventParameter {
    EventParameter(std::string key, std::string value) : Key(std::move(key)), Value(std::move(value)) {}
    EventParameter(std::string key, const char* value) : Key(std::move(key)), Value(value ? value : "") {}
    EventParameter(std::string key, std::int32_t value);
    EventParameter(std::string key, std::int64_t value);
    EventParameter(std::string key, float value);
    EventParameter(std::string key, double value);

    std::string Key;
    std::string Value;
    bool operator==(const EventParameter&) const = default;
};

// The invariant-culture texts used for analytics numbers.
std::string InvariantText(float value);
std::string InvariantText(double value);

}  // namespace Kelm::Analytics
