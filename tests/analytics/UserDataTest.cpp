// The stored user record: its JSON keys, and stored texts that must be refused
// (the analytics then logs them and starts a fresh record).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "analytics/UserData.h"

namespace {

using Kelm::Analytics::UserData;

TEST(UserDataTest, RoundTripsUnderTheStoredKeys) {
    UserData u;
    u.UserId = "5b1c7a3e-0000-4000-8000-000000000001";
    u.FirstTouchTimestamp = 1798761600123;
    u.AmountSession = 3;
    u.PlayCount = u.SuccessfulLevels = u.Progress = 9;
    u.AdvertisingIdentifier = "00000000-0000-0000-0000-000000000000";
    u.Location.Country = "PT";
    auto j = nlohmann::json::parse(u.ToJson());
    for (const char* key : {"user_id", "first_touch_timestamp", "amount_session", "PlayCount", "Progress", "SuccessfulLevels",
                            "advertising_id", "amount_inter_impressions", "amount_rewarded_impressions",
                            "amount_banner_impressions", "geo"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["geo"]["country"], "PT");
    EXPECT_EQ(UserData::FromJson(u.ToJson()), u);
    // Keys an older build did not write read as empty.
    EXPECT_EQ(UserData::FromJson("{\"user_id\":\"x\"}").AmountSession, 0);
}

TEST(UserDataTest, RefusesTextsThatAreNotSuchARecord) {
    for (const char* text : {"", "not json", "[]", "{\"amount_session\":\"2\"}", "{\"amount_session\":1e12}",
                             "{\"amount_session\":99999999999}", "{\"user_id\":5}", "{\"geo\":[1]}",
                             "{\"first_touch_timestamp\":\"yesterday\"}"}) {
        SCOPED_TRACE(text);
        EXPECT_ANY_THROW(UserData::FromJson(text));
    }
}

}  // namespace
