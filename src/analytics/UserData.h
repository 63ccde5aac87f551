#pragma once
// The SDK analytics' persistent user record, stored as JSON text under
// "Kelm.AnalyticsUserData":
//   {"user_id":"...","first_touch_timestamp":1767225600000,"amount_session":1,"PlayCount":0,
//    "Progress":0,"SuccessfulLevels":0,"advertising_id":"","amount_inter_impressions":0,
//    "amount_rewarded_impressions":0,"amount_banner_impressions":0,
//    "geo":{"continent":"","country":"","region":"","city":""}}
#include <cstdint>
#include <string>

#include "analytics/GeoLocation.h"

namespace Kelm::Analytics {

struct UserData {
    std::string UserId;                     // GUID text made at first start
    std::int64_t FirstTouchTimestamp = 0;   // ms since the Unix epoch (UTC)
    std::int32_t AmountSession = 0;         // session number, 1 at first start
    std::int32_t PlayCount = 0;             // levels completed
    std::int32_t Progress = 0;              // +1 per completed level
    std::int32_t SuccessfulLevels = 0;      // levels completed
    std::string AdvertisingIdentifier;
    std::int32_t AmountInterstitialImpressions = 0;
    std::int32_t AmountRewardedImpressions = 0;
    std::int32_t AmountBannerImpressions = 0;
    GeoLocation Location;

    std::string ToJson() const;
    // Throws on text that is not such a record (wrong JSON, wrong types, numbers out of range).
    static UserData FromJson(const std::string& text);
    bool operator==(const UserData&) const = default;
};

}  // namespace Kelm::Analytics
