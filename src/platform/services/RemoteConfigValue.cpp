/*
 * Turns held text into a number on demand. Both readers trim blanks through a view, without
 * copying the text, and deal with the sign before the digits are parsed. A number counts only when
 * nothing is left over, so "12abc" gives nothing.
 */
#include "platform/services/RemoteConfigValue.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}
}  // namespace

std::optional<long long> RemoteConfigValue::LongValue() const {
    std::string_view s = Trim(text_);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Catches empty text, blanks alone and a lone sign.
    if (s.empty()) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    unsigned long long magnitude = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    if (negative) {
        if (magnitude > 9223372036854775808ull) return std::nullopt;
        // The size 9223372036854775808 is one more than a positive long long can hold, so the
        // lowest value is returned directly instead of by negation.
        return magnitude == 9223372036854775808ull ? INT64_MIN : -static_cast<long long>(magnitude);
    }
    if (magnitude > static_cast<unsigned long long>(INT64_MAX)) return std::nullopt;
    return static_cast<long long>(magnitude);
}

std::optional<double> RemoteConfigValue::DoubleValue() const {
    // Invariant culture: from_chars ignores the process locale.
    std::string_view s = Trim(text_);
    // from_chars takes a minus sign but not a plus, so "+1.5" loses its plus here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The finite test turns away "inf" and "nan", which from_chars parses without an error.
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace engine
