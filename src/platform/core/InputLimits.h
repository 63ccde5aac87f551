#pragma once
// Limits for everything the game reads from outside: save text, remote
// settings, content files, HTTP answers, stored records. Readers parse JSON
// through ParseJson (a size and a nesting limit, checked before any tree is
// built, so a deeply nested answer cannot exhaust the stack), check numbers
// with the range helpers (one warning naming the key and the value, then the
// fallback) and add coins and counters with SaturatingAdd.
//
// Typical use in a reader:
//     std::string error;
//     auto doc = InputLimits::ParseJson(text, InputLimits::kStoredRecord, &error);
//     if (!doc) { Log::Warning("... unreadable (" + error + ")"); return fallback; }
//     int price = InputLimits::IntInRange("Shop record", "price", (*doc)["price"], 0, 1000000, 100);
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct JsonLimits {
    std::size_t maxBytes;  // longer texts are refused unread
    int maxDepth;          // arrays and objects inside one another, the outermost counting 1
};

class InputLimits {
public:
    // Remote settings (file or HTTP): a few hundred keys at most.
    static constexpr JsonLimits kRemoteSettings{1u << 20, 16};
    // The player's save record and other records the game stores itself.
    static constexpr JsonLimits kStoredRecord{1u << 20, 16};
    // Authored content: the catalogue, the level index and level files.
    static constexpr JsonLimits kContentFile{4u << 20, 16};

    // The deepest nesting of arrays and objects in a JSON text (strings are
    // skipped, so brackets inside them do not count). Counting stops once
    // stopAbove is passed; the result is then stopAbove + 1.
    static int JsonDepth(std::string_view text, int stopAbove = 1 << 30);

    // Parses text when it is within the limits; nothing (with the reason in
    // error) when it is too long, too deep or not valid JSON (a raw NUL byte
    // included, which the parser would take as the end of the text).
    static std::optional<nlohmann::json> ParseJson(std::string_view text, const JsonLimits& limits,
                                                   std::string* error);

    // An integer value of a record: within [min, max] it is returned as is.
    // Anything else (out of range, not an integer, absent when required) logs
    // one warning naming the source, the key and the value, and gives fallback.
    static int IntInRange(std::string_view source, std::string_view key, const nlohmann::json& value, int min,
                          int max, int fallback);
    // A number value of a record, finite and within [min, max]; else as above.
    static double NumberInRange(std::string_view source, std::string_view key, const nlohmann::json& value,
                                double min, double max, double fallback);
    // For values already read: v within [min, max] is returned, else the
    // warning and fallback. text is how the value looked where it came from.
    static long long CheckRange(std::string_view source, std::string_view key, std::string_view text, long long v,
                                long long min, long long max, long long fallback);

    // The warning used by the helpers above:
    //   <source>: "<key>" has the unusable value <text> (allowed <min>..<max>); using <fallback>
    static std::string BadValueMessage(std::string_view source, std::string_view key, std::string_view text,
                                       std::string_view allowed, std::string_view fallback);

    // a + b, held at the int limits instead of wrapping.
    static int SaturatingAdd(int a, int b);
};

}  // namespace engine
