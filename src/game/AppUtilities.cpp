/*
 * Turns comma-separated tuning text into integers and plays vibrations by level. Both list readers
 * cut at each comma and hand the pieces to ParseInt32, which alone decides what counts as a
 * number. They differ on a bad piece: one gives up without writing, the other puts in the caller's
 * default. No state is kept between calls.
 */
#include "game/AppUtilities.h"

#include <vector>

#include <charconv>
#include <string>

#include "game/HapticHelper.h"
#include "game/Values.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

void AppUtilities::ParseFrequencyAndLimit(const std::string& text, int& frequency, int& limit) {
    if (text.empty() || text.find(',') == std::string::npos) return;
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = text.find(',', from);
        parts.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        // After a trailing comma this equals the text's length, where substr is still valid and
        // yields an empty part.
        from = comma + 1;
    }
    if (parts.size() != 2) return;
    // Parts that are not numbers keep the values.
    auto f = ParseInt32(parts[0]);
    auto l = ParseInt32(parts[1]);
    // Both must parse before either is written, so 4,x cannot change the frequency alone.
    if (!f || !l) return;
    frequency = *f;
    limit = *l;
}

std::optional<int> AppUtilities::ParseInt32(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    if (b == e) return std::nullopt;
    bool negative = false;
    if (text[b] == '+' || text[b] == '-') {
        negative = text[b] == '-';
        ++b;
    }
    if (b == e) return std::nullopt;
    // Digits only from here: from_chars would accept a second sign otherwise.
    for (std::size_t i = b; i < e; ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    // The digits are read unsigned into a wider type because -2147483648 arrives here as
    // 2147483648, which fits an int only once negated.
    long long value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + b, text.data() + e, value);
    if (ec != std::errc() || ptr != text.data() + e) return std::nullopt;
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<std::vector<int>> AppUtilities::ParseStringForIntArray(std::string_view stringData, int defaultValue) {
    if (stringData.empty()) return std::nullopt;
    std::vector<int> out;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = stringData.find(',', start);
        std::string_view piece = stringData.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                             : comma - start);
        // Bad pieces keep their place, so later numbers do not shift: 200,,x with default 5 gives
        // 200, 5, 5.
        out.push_back(ParseInt32(piece).value_or(defaultValue));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

void AppUtilities::DoHaptic(int hapticLevel) {
    if (!Values::VibrationOn()) return;
    switch (hapticLevel) {
        case 1: HapticHelper::Play(HapticType::LightImpact); break;
        case 2: HapticHelper::Play(HapticType::MediumImpact); break;
        case 3: HapticHelper::Play(HapticType::HeavyImpact); break;
        default: break;
    }
}
