/*
 * Converts the progress record to compact JSON and back. Writing copies the fields into an ordered
 * object; reading parses the text within an input limit, then passes each known key through a
 * Reader that checks its kind and remembers the first error. FromJson returns either a complete
 * record or nothing, never a half-read one. The keys are listed by hand in both directions, so a
 * new field must be added to ToJson and FromJson alike or its value is lost between sessions.
 */
#include "game/SaveData.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/InputLimits.h"

namespace {
using Json = nlohmann::ordered_json;

// A float written with the fewest digits that read back the same float
// (0.9 rather than 0.8999999761581421).
// A value that JSON cannot hold (NaN, infinity) is written as 0 so one bad
// colour never makes the whole record unreadable.
double ShortestDouble(float value) {
    if (!std::isfinite(value)) return 0.0;
    // Reading the short text back as a double, instead of widening the float, is what lets the
    // JSON writer print the short digits too.
    std::string text = fmt::format("{}", value);
    double out = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

// Typed reads over one borrowed JSON object, which must outlive the reader. Int, Bool, Ints and
// Colors return true for an absent key and leave out untouched; false means a bad value, so the
// reads can be chained with &&.
struct Reader {
    const nlohmann::json& object;
    std::string error;

    // Null means the key is absent. A key holding JSON null is present, so it goes on to fail the
    // kind check.
    const nlohmann::json* Field(const char* key) {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
    // Keeps the first reason only, and returns false so that a caller can report and leave in one
    // statement.
    bool Fail(const std::string& why) {
        if (error.empty()) error = why;
        return false;
    }
    // Unsigned values are tested first because is_number_integer is true for them as well:
    // 18446744073709551615 read as a signed 64-bit number would become -1 and pass the range
    // check. Numbers written with a fraction, such as 3.0, are refused.
    static bool AsInt(const nlohmann::json& v, int& out) {
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(INT_MAX)) return false;
            out = static_cast<int>(u);
            return true;
        }
        if (v.is_number_integer()) {
            auto i = v.get<std::int64_t>();
            if (i < INT_MIN || i > INT_MAX) return false;
            out = static_cast<int>(i);
            return true;
        }
        return false;
    }
    bool Int(const char* key, int& out) {
        auto* v = Field(key);
        if (!v) return true;
        if (!AsInt(*v, out)) return Fail(std::string("\"") + key + "\" is not a 32-bit integer");
        return true;
    }
    bool Bool(const char* key, bool& out) {
        auto* v = Field(key);
        if (!v) return true;
        if (!v->is_boolean()) return Fail(std::string("\"") + key + "\" is not true or false");
        out = v->get<bool>();
        return true;
    }
    bool Ints(const char* key, std::vector<int>& out) {
        auto* v = Field(key);
        if (!v) return true;
        if (!v->is_array()) return Fail(std::string("\"") + key + "\" is not a list");
        // Filled aside and moved into out at the end, so a bad item halfway leaves out as it was.
        std::vector<int> list;
        for (auto& item : *v) {
            int n = 0;
            if (!AsInt(item, n)) return Fail(std::string("\"") + key + "\" holds something that is not a 32-bit integer");
            list.push_back(n);
        }
        out = std::move(list);
        return true;
    }
    bool Colors(const char* key, std::vector<SaveData::ColorData>& out) {
        auto* v = Field(key);
        if (!v) return true;
        if (!v->is_array()) return Fail(std::string("\"") + key + "\" is not a list");
        std::vector<SaveData::ColorData> list;
        for (auto& item : *v) {
            if (!item.is_object()) return Fail(std::string("\"") + key + "\" holds an entry that is not an object");
            SaveData::ColorData entry;
            // Each entry gets its own reader, whose error is then prefixed with the list's key.
            // Fields absent from an entry stay 0.
            Reader inner{item, {}};
            if (!inner.Int("paletteId", entry.paletteId) || !inner.Int("colorId", entry.colorId))
                return Fail(std::string("\"") + key + "\": " + inner.error);
            if (auto* f = inner.Field("fullness")) {
                if (!f->is_number()) return Fail(std::string("\"") + key + "\": \"fullness\" is not a number");
                // Dye left is a share of a full colour; a stored value outside
                // 0..1 is brought to the nearer end (before it is narrowed, so
                // a huge number cannot overflow the float).
                entry.fullness = static_cast<float>(std::clamp(f->get<double>(), 0.0, 1.0));
            }
            list.push_back(entry);
        }
        out = std::move(list);
        return true;
    }
};
}  // namespace

std::string SaveData::ToJson() const {
    // ordered_json keeps insertion order, so the order of these statements is the order of the
    // keys in the text; moving a line changes the stored form.
    Json j = Json::object();
    Json colors = Json::array();
    for (const auto& c : colorSaveData) {
        Json e = Json::object();
        e["paletteId"] = c.paletteId;
        e["colorId"] = c.colorId;
        e["fullness"] = ShortestDouble(c.fullness);
        colors.push_back(std::move(e));
    }
    j["colorSaveData"] = std::move(colors);
    j["currentLevel"] = currentLevel;
    j["currentOrderLevel"] = currentOrderLevel;
    j["GeneralLevelCount"] = GeneralLevelCount;
    j["playedPremiumLevelCount"] = playedPremiumLevelCount;
    j["selectedBrushId"] = selectedBrushId;
    j["selectedWoodId"] = selectedWoodId;
    j["selectedSprayCanId"] = selectedSprayCanId;
    j["selectedSignatureId"] = selectedSignatureId;
    j["progressCurrentPercentage"] = progressCurrentPercentage;
    j["sprayIndexInProgress"] = sprayIndexInProgress;
    j["currency"] = currency;
    j["isProgressOver"] = isProgressOver;
    j["unlockedBrushIds"] = unlockedBrushIds;
    j["unlockedWoodIds"] = unlockedWoodIds;
    j["unlockedSprayCanIds"] = unlockedSprayCanIds;
    j["unlockedSignatureIds"] = unlockedSignatureIds;
    j["unlockedPaletteIds"] = unlockedPaletteIds;
    j["playedOrderLevelIdList"] = playedOrderLevelIdList;
    j["isFirstFill"] = isFirstFill;
    return j.dump();
}

// The error pointer may be null, and it is written only on failure, so a caller must test the
// returned optional and not the text of error.
std::optional<SaveData> SaveData::FromJson(std::string_view text, std::string* error) {
    std::string why;
    auto doc = engine::InputLimits::ParseJson(text, engine::InputLimits::kStoredRecord, &why);
    if (!doc) {
        if (error) *error = why;
        return std::nullopt;
    }
    const nlohmann::json& parsed = *doc;
    if (!parsed.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    SaveData d;
    Reader r{parsed, {}};
    // Stops at the first bad key. Only kind and 32-bit size are checked for the plain numbers: a
    // currency of -5 passes here, and RepairRanges in the save manager replaces it after the read.
    bool ok = r.Colors("colorSaveData", d.colorSaveData) && r.Int("currentLevel", d.currentLevel) &&
              r.Int("currentOrderLevel", d.currentOrderLevel) && r.Int("GeneralLevelCount", d.GeneralLevelCount) &&
              r.Int("playedPremiumLevelCount", d.playedPremiumLevelCount) &&
              r.Int("selectedBrushId", d.selectedBrushId) && r.Int("selectedWoodId", d.selectedWoodId) &&
              r.Int("selectedSprayCanId", d.selectedSprayCanId) &&
              r.Int("selectedSignatureId", d.selectedSignatureId) &&
              r.Int("progressCurrentPercentage", d.progressCurrentPercentage) &&
              r.Int("sprayIndexInProgress", d.sprayIndexInProgress) && r.Int("currency", d.currency) &&
              r.Bool("isProgressOver", d.isProgressOver) && r.Ints("unlockedBrushIds", d.unlockedBrushIds) &&
              r.Ints("unlockedWoodIds", d.unlockedWoodIds) && r.Ints("unlockedSprayCanIds", d.unlockedSprayCanIds) &&
              r.Ints("unlockedSignatureIds", d.unlockedSignatureIds) &&
              r.Ints("unlockedPaletteIds", d.unlockedPaletteIds) &&
              r.Ints("playedOrderLevelIdList", d.playedOrderLevelIdList) && r.Bool("isFirstFill", d.isFirstFill);
    if (!ok) {
        if (error) *error = r.error;
        return std::nullopt;
    }
    return d;
}
