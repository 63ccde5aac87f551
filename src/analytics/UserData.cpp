/*
 * Writes the user record as JSON and reads it back. Both directions must use the same keys,
 * because a key missing on reading quietly gives 0 or an empty text. Wrong types and malformed
 * text are thrown to the caller instead.
 */
#include "analytics/UserData.h"

#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Kelm::Analytics {
namespace {

using json = nlohmann::ordered_json;

std::int32_t Int32(const json& j, const char* key) {
    if (!j.contains(key)) return 0;
    const auto& v = j.at(key);
    if (!v.is_number_integer()) throw std::invalid_argument(std::string("\"") + key + "\" is not an integer");
    // Read as 64 bits first so that the range check sees the real number: 3000000000 throws here
    // instead of wrapping to a negative count.
    auto n = v.get<std::int64_t>();
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        throw std::out_of_range(std::string("\"") + key + "\" is out of range");
    return static_cast<std::int32_t>(n);
}

std::string Text(const json& j, const char* key) {
    // A null counts as empty text, whereas Int32 rejects it as not an integer.
    if (!j.contains(key) || j.at(key).is_null()) return "";
    return j.at(key).get<std::string>();  // throws on a non-text value
}

}  // namespace

std::string UserData::ToJson() const {
    json j;
    j["user_id"] = UserId;
    j["first_touch_timestamp"] = FirstTouchTimestamp;
    j["amount_session"] = AmountSession;
    j["PlayCount"] = PlayCount;
    j["Progress"] = Progress;
    j["SuccessfulLevels"] = SuccessfulLevels;
    j["advertising_id"] = AdvertisingIdentifier;
    j["amount_inter_impressions"] = AmountInterstitialImpressions;
    j["amount_rewarded_impressions"] = AmountRewardedImpressions;
    j["amount_banner_impressions"] = AmountBannerImpressions;
    j["geo"] = {{"continent", Location.Continent},
                {"country", Location.Country},
                {"region", Location.Region},
                {"city", Location.City}};
    // The -1 keeps the record on one line. With replace, bytes that are not valid UTF-8 become the
    // replacement character; the default handler would throw and the record could not be written.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

UserData UserData::FromJson(const std::string& text) {
    json j = json::parse(text);
    if (!j.is_object()) throw std::invalid_argument("the user record is not a JSON object");
    // Filled locally and returned only at the end, so a throw part-way never hands out a half-read
    // record.
    UserData u;
    u.UserId = Text(j, "user_id");
    if (j.contains("first_touch_timestamp")) {
        const auto& v = j.at("first_touch_timestamp");
        // Read apart from Int32, whose 32-bit limit does not apply to this field.
        if (!v.is_number_integer()) throw std::invalid_argument("\"first_touch_timestamp\" is not an integer");
        u.FirstTouchTimestamp = v.get<std::int64_t>();
    }
    u.AmountSession = Int32(j, "amount_session");
    u.PlayCount = Int32(j, "PlayCount");
    u.Progress = Int32(j, "Progress");
    u.SuccessfulLevels = Int32(j, "SuccessfulLevels");
    u.AdvertisingIdentifier = Text(j, "advertising_id");
    u.AmountInterstitialImpressions = Int32(j, "amount_inter_impressions");
    u.AmountRewardedImpressions = Int32(j, "amount_rewarded_impressions");
    u.AmountBannerImpressions = Int32(j, "amount_banner_impressions");
    // A missing or null "geo" leaves the location at its initial values.
    if (j.contains("geo") && !j.at("geo").is_null()) {
        const auto& g = j.at("geo");
        if (!g.is_object()) throw std::invalid_argument("\"geo\" is not an object");
        u.Location.Continent = Text(g, "continent");
        u.Location.Country = Text(g, "country");
        u.Location.Region = Text(g, "region");
        u.Location.City = Text(g, "city");
    }
    return u;
}

}  // namespace Kelm::Analytics
