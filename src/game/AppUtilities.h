#pragma once
// Small shared helpers: comma lists of integers from tuning texts, and the
// stage haptics driven by the haptic-level tuning keys.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AppUtilities {
public:
    // Splits on every comma (empty pieces kept, pieces not trimmed) and parses
    // each piece as a signed 32-bit integer; a piece that does not parse gives
    // defaultValue. An empty text gives no array at all.
    static std::optional<std::vector<int>> ParseStringForIntArray(std::string_view stringData, int defaultValue);

    // One piece as the list parser reads it: blanks around it and one sign allowed.
    static std::optional<int> ParseInt32(std::string_view text);
    // A "frequency,limit" tuning text: exactly two comma-separated integers
    // overwrite both values; any other text leaves them as they are.
    static void ParseFrequencyAndLimit(const std::string& text, int& frequency, int& limit);

    // 1 light, 2 medium, 3 heavy; anything else plays nothing. Silent while vibration is off.
    static void DoHaptic(int hapticLevel);
};
