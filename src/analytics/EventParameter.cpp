/*
 * Turns numbers into text as an entry is built: integers through std::to_string, floating values
 * through fmt.
 */
#include "analytics/EventParameter.h"

#include <fmt/format.h>

namespace Kelm::Analytics {

// Float needs its own overload: 0.1f gives "0.1", but widened to double it would give
// "0.10000000149011612".
std::string InvariantText(float value) { return fmt::format("{}", value); }
std::string InvariantText(double value) { return fmt::format("{}", value); }

EventParameter::EventParameter(std::string key, std::int32_t value) : Key(std::move(key)), Value(std::to_string(value)) {}
EventParameter::EventParameter(std::string key, std::int64_t value) : Key(std::move(key)), Value(std::to_string(value)) {}
EventParameter::EventParameter(std::string key, float value) : Key(std::move(key)), Value(InvariantText(value)) {}
EventParameter::EventParameter(std::string key, double value) : Key(std::move(key)), Value(InvariantText(value)) {}

}  // namespace Kelm::Analytics
