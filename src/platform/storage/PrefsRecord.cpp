/*
 * Turns a map of typed preference values into one JSON text and back. Encode tags each value with
 * a one-letter member for its type and falls back to hex for string values JSON cannot carry.
 * Decode parses the text through InputLimits, checks the outer shape and version, then rebuilds
 * the values entry by entry; the first entry it cannot read fails the whole call. No state is kept
 * between calls.
 */
#include "platform/storage/PrefsRecord.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "platform/core/InputLimits.h"

namespace engine {
namespace {

constexpr int kVersion = 1;

// Lets the JSON library judge: dump() with its default strict handling throws on a string that is
// not valid UTF-8. Without this test the final dump() in Encode would throw instead of returning a
// record.
bool IsUtf8(const std::string& s) {
    try {
        (void)nlohmann::json(s).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

std::string ToHex(const std::string& s) {
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    // unsigned char keeps bytes from 0x80 up positive; a signed char would make the shift give a
    // negative index into kDigits.
    for (unsigned char c : s) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
    return out;
}

// Takes both digit cases although ToHex writes lower case: "4a" and "4A" both give 4 * 16 + 10 =
// 74. After a bad digit, out holds the bytes decoded so far, so it is only meaningful when the
// result is true.
bool FromHex(const std::string& hex, std::string& out) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (hex.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

}  // namespace

std::string PrefsRecord::Encode(const std::map<std::string, PrefValue>& values) {
    nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values) {
        // Keys are the program's own names; one that is not UTF-8 is kept byte for byte in hex.
        const std::string name = IsUtf8(key) ? key : "\x01" + ToHex(key);
        switch (value.type) {
            case PrefType::Int: prefs[name] = {{"i", value.intValue}}; break;
            case PrefType::Float: prefs[name] = {{"f", static_cast<double>(value.floatValue)}}; break;
            case PrefType::String:
                if (IsUtf8(value.stringValue))
                    prefs[name] = {{"s", value.stringValue}};
                else
                    prefs[name] = {{"x", ToHex(value.stringValue)}};
                break;
        }
    }
    nlohmann::ordered_json record = {{"version", kVersion}, {"prefs", std::move(prefs)}};
    return record.dump();
}

bool PrefsRecord::Decode(const std::string& text, std::map<std::string, PrefValue>& values, std::string& error) {
    auto doc = InputLimits::ParseJson(text, InputLimits::kStoredRecord, &error);
    if (!doc) return false;
    if (!doc->is_object() || !doc->contains("prefs") || !(*doc)["prefs"].is_object()) {
        error = "not a preferences record";
        return false;
    }
    auto version = doc->find("version");
    if (version == doc->end() || !version->is_number_integer() || version->get<long long>() != kVersion) {
        error = "unknown record version";
        return false;
    }
    // Collected apart from the caller's map, which is replaced only once the last entry has
    // passed.
    std::map<std::string, PrefValue> out;
    for (const auto& [name, entry] : (*doc)["prefs"].items()) {
        std::string key = name;
        if (!key.empty() && key[0] == '\x01' && !FromHex(name.substr(1), key)) {
            error = "unreadable key";
            return false;
        }
        // Requiring exactly one member also makes begin() below valid: an empty object has no
        // first member to read.
        if (!entry.is_object() || entry.size() != 1) {
            error = "unreadable value of \"" + name + "\"";
            return false;
        }
        const auto first = entry.begin();
        const std::string type = first.key();
        const nlohmann::json& v = first.value();
        // The range is tested as long long before narrowing, so 2147483648 is refused and not
        // wrapped to a negative int.
        if (type == "i" && v.is_number_integer() && v.get<long long>() >= std::numeric_limits<int>::min() &&
            v.get<long long>() <= std::numeric_limits<int>::max()) {
            out[key] = PrefValue::Int(v.get<int>());
        } else if (type == "f" && v.is_number()) {
            out[key] = PrefValue::Float(static_cast<float>(v.get<double>()));
        } else if (type == "s" && v.is_string()) {
            out[key] = PrefValue::String(v.get<std::string>());
        } else if (std::string raw; type == "x" && v.is_string() && FromHex(v.get<std::string>(), raw)) {
            out[key] = PrefValue::String(raw);
        } else {
            error = "unreadable value of \"" + name + "\"";
            return false;
        }
    }
    values = std::move(out);
    return true;
}

}  // namespace engine
