/*
 * Turns the JSON text of one line-item report into a StepbackFillEvent. The helpers read number
 * fields with a fallback of 0 and throw on a value of the wrong kind. FromJson catches whatever is
 * thrown, so a caller gets either a whole event or nothing, not a half-filled one.
 */
#include "analytics/StepbackFillEvent.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/InputLimits.h"

namespace Kelm::Analytics {
namespace {

// A whole number of the report that T holds; 0 otherwise (a fraction is truncated
// first, and 1e300 must not reach a conversion to an integer).
template <typename T>
T WholeField(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return 0;
    constexpr auto lo = static_cast<long double>(std::numeric_limits<T>::min());
    constexpr auto hi = static_cast<long double>(std::numeric_limits<T>::max());
    if (it->is_number_integer()) {
        // The parser stores non-negative integers as unsigned, and reading one above the signed
        // 64-bit maximum as signed would change its value. For a 32-bit field, 3000000000 is over
        // 2147483647 and gives 0.
        if (it->is_number_unsigned()) {
            auto u = it->get<std::uint64_t>();
            return static_cast<long double>(u) <= hi ? static_cast<T>(u) : 0;
        }
        auto v = it->get<std::int64_t>();
        return v >= lo && v <= hi ? static_cast<T>(v) : 0;
    }
    if (it->is_number_float()) {
        // Truncation goes toward zero, so 2.9 becomes 2 and -0.5 becomes 0. NaN fails both
        // comparisons below and also ends as 0.
        double t = std::trunc(it->get<double>());
        bool fits;
        if constexpr (sizeof(T) < sizeof(double))
            fits = t >= static_cast<double>(lo) && t <= static_cast<double>(hi);
        else  // the largest 64-bit value rounds up as a double: that bound is exclusive
            fits = t >= static_cast<double>(lo) && t < static_cast<double>(hi);
        return fits ? static_cast<T>(t) : 0;
    }
    // Null counts as a missing field, while text or a boolean throws and so rejects the whole
    // report.
    if (it->is_null()) return 0;
    throw std::invalid_argument(std::string("\"") + key + "\" is not a number");
}

double FiniteField(const nlohmann::json& j, const char* key) {
    // The contains check has to come first, because indexing a const JSON object with an absent
    // key is undefined.
    return engine::InputLimits::NumberInRange("Stepback fill report", key, j.contains(key) ? j[key] : nlohmann::json(0.0),
                                              -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), 0.0);
}

}  // namespace

std::optional<StepbackFillEvent> StepbackFillEvent::FromJson(const std::string& text) {
    try {
        auto j = nlohmann::json::parse(text);
        // Valid JSON may also be an array or a bare number, which has no fields to read.
        if (!j.is_object()) return std::nullopt;
        StepbackFillEvent f;
        // value() falls back only when the key is absent: a null or a number here throws, and the
        // report is dropped.
        f.AdType = j.value("ad_type", std::string());
        f.Network = j.value("network", std::string());
        f.LineItemName = j.value("line_item_name", std::string());
        f.Duration = WholeField<std::int64_t>(j, "duration");
        f.FillIndex = WholeField<std::int32_t>(j, "fill_index");
        f.PreviousFillIndex = WholeField<std::int32_t>(j, "previous_fill_index");
        f.CurrentFloor = FiniteField(j, "current_floor");
        f.PreviousFloor = FiniteField(j, "previous_floor");
        return f;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace Kelm::Analytics
