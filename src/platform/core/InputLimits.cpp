/*
 * Guards the reading of outside data. ParseJson runs cheap checks on the raw text (size, NUL
 * bytes, nesting) before the JSON library builds a tree. The range helpers then check single
 * values, and a rejected one gives a warning built by BadValueMessage plus the caller's fallback.
 * Nothing here keeps state between calls.
 */
#include "platform/core/InputLimits.h"

#include <climits>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace engine {

// Scans bytes without recursion, so the scan itself uses constant stack however deep the text is.
// For [{"a":"]"}] the depth goes 1, 2, ignores the quoted bracket, then falls back to 0, giving 2.
int InputLimits::JsonDepth(std::string_view text, int stopAbove) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is consumed unseen, so an escaped quote does not end
            // the string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    // With stopAbove 16, the seventeenth open bracket returns 17 without reading
                    // the rest.
                    if (deepest > stopAbove) return stopAbove + 1;
                }
                break;
            case ']':
            case '}':
                // Stray closing brackets must not push the depth below zero, or later nesting
                // would be undercounted; the parser rejects such text itself.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> InputLimits::ParseJson(std::string_view text, const JsonLimits& limits,
                                                     std::string* error) {
    if (text.size() > limits.maxBytes) {
        if (error) *error = fmt::format("{} bytes, more than the {} allowed", text.size(), limits.maxBytes);
        return std::nullopt;
    }
    // JSON has no raw NUL; the parser would take one as the end of the text
    // and accept whatever came before it.
    if (text.find('\0') != std::string_view::npos) {
        if (error) *error = "not valid JSON (a NUL byte)";
        return std::nullopt;
    }
    if (JsonDepth(text, limits.maxDepth) > limits.maxDepth) {
        if (error) *error = fmt::format("nested deeper than {} levels", limits.maxDepth);
        return std::nullopt;
    }
    // The false argument turns exceptions off: a syntax error comes back as a discarded value,
    // tested next.
    auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    return j;
}

std::string InputLimits::BadValueMessage(std::string_view source, std::string_view key, std::string_view text,
                                         std::string_view allowed, std::string_view fallback) {
    return fmt::format("{}: \"{}\" has the unusable value {} (allowed {}); using {}", source, key, text, allowed,
                       fallback);
}

long long InputLimits::CheckRange(std::string_view source, std::string_view key, std::string_view text, long long v,
                                  long long min, long long max, long long fallback) {
    if (v >= min && v <= max) return v;
    Log::Warning(BadValueMessage(source, key, text, fmt::format("{}..{}", min, max), std::to_string(fallback)));
    return fallback;
}

namespace {
std::string Shown(const nlohmann::json& value) {
    // The replace handler keeps dump from throwing on invalid UTF-8 while a warning is being
    // built.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Long values are cut to 61 bytes plus three dots, 64 in all, to keep the log line short.
    if (text.size() > 64) text = text.substr(0, 61) + "...";
    return text;
}
}  // namespace

int InputLimits::IntInRange(std::string_view source, std::string_view key, const nlohmann::json& value, int min,
                            int max, int fallback) {
    long long v = 0;
    bool integer = false;
    // Tested first because is_number_integer is also true for unsigned values. One above
    // LLONG_MAX, such as 9223372036854775808, would turn negative in the cast, so it counts as
    // unusable.
    if (value.is_number_unsigned()) {
        auto u = value.get<std::uint64_t>();
        integer = u <= static_cast<std::uint64_t>(LLONG_MAX);
        v = integer ? static_cast<long long>(u) : 0;
    } else if (value.is_number_integer()) {
        v = value.get<std::int64_t>();
        integer = true;
    }
    // A float such as 5.0 never sets integer, so it takes the fallback even when its value is in
    // range.
    if (integer && v >= min && v <= max) return static_cast<int>(v);
    Log::Warning(BadValueMessage(source, key, Shown(value), fmt::format("{}..{}", min, max), std::to_string(fallback)));
    return fallback;
}

double InputLimits::NumberInRange(std::string_view source, std::string_view key, const nlohmann::json& value,
                                  double min, double max, double fallback) {
    if (value.is_number()) {
        double d = value.get<double>();
        if (std::isfinite(d) && d >= min && d <= max) return d;
    }
    Log::Warning(
        BadValueMessage(source, key, Shown(value), fmt::format("{}..{}", min, max), fmt::format("{}", fallback)));
    return fallback;
}

int InputLimits::SaturatingAdd(int a, int b) {
    int out = 0;
    // Addition overflows only when both operands have the same sign, so the sign of b tells which
    // limit was passed: INT_MAX + 1 gives INT_MAX, INT_MIN + -1 gives INT_MIN.
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? INT_MAX : INT_MIN;
    return out;
}

}  // namespace engine
