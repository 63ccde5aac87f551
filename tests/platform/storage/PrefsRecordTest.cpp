/*
 * Checks the JSON text form of the preferences by encoding and decoding it, and by feeding Decode
 * records it must refuse. Decode reports through its return value and an error text, and replaces
 * the caller's map only when it succeeds.
 */
#include "platform/storage/PrefsRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::PrefValue;
using engine::PrefsRecord;

TEST(PrefsRecordTest, EveryKindOfValueReadsBackTheSame) {
    // The values sit at the edges: the int limits, floats without a short decimal form, and text
    // that JSON cannot hold directly. Strings with odd bytes are given a length, since a plain
    // literal would end at the NUL.
    std::map<std::string, PrefValue> in = {
        {"SaveData", PrefValue::String(R"({"Currency":382,"CurrentLevel":1})")},
        {"cons", PrefValue::Int(1)},
        {"min", PrefValue::Int(std::numeric_limits<int>::min())},
        {"max", PrefValue::Int(std::numeric_limits<int>::max())},
        {"third", PrefValue::Float(1.0f / 3.0f)},
        {"tiny", PrefValue::Float(std::numeric_limits<float>::denorm_min())},
        {"big", PrefValue::Float(std::numeric_limits<float>::max())},
        {"text", PrefValue::String("Olá \"quoted\" \\ \n ข้อความ")},
        {"bytes", PrefValue::String(std::string("\xff\x00\xfe", 3))},  // not UTF-8, with a NUL
        {std::string("key\xff", 4), PrefValue::String("value of a key that is not UTF-8")},
        {"empty", PrefValue::String("")},
    };
    std::map<std::string, PrefValue> out;
    std::string error;
    ASSERT_TRUE(PrefsRecord::Decode(PrefsRecord::Encode(in), out, error)) << error;
    EXPECT_EQ(out, in);
    // Floats come back bit for bit.
    EXPECT_EQ(out["third"].floatValue, 1.0f / 3.0f);
}

TEST(PrefsRecordTest, AnUnreadableRecordLeavesTheValuesAlone) {
    // Each record breaks one rule, and the second text only labels a failure. 4294967296 is 2 to
    // the 32nd, too large for an int.
    const std::pair<const char*, const char*> cases[] = {
        {"", "empty"},
        {"not json", "not JSON"},
        {"[1,2]", "not an object"},
        {R"({"version":1})", "no prefs"},
        {R"({"version":2,"prefs":{}})", "a later version"},
        {R"({"prefs":{}})", "no version"},
        {R"({"version":1,"prefs":{"a":5}})", "a bare value"},
        {R"({"version":1,"prefs":{"a":{"i":"5"}}})", "an int that is text"},
        {R"({"version":1,"prefs":{"a":{"i":4294967296}}})", "an int out of range"},
        {R"({"version":1,"prefs":{"a":{"i":1.5}}})", "an int with a fraction"},
        {R"({"version":1,"prefs":{"a":{"x":"zz"}}})", "bad hex"},
        {R"({"version":1,"prefs":{"a":{"i":1,"s":"x"}}})", "two values"},
        {R"({"version":1,"prefs":{"a":{"q":1}}})", "an unknown kind"},
    };
    for (const auto& [text, what] : cases) {
        // A fresh map for each case shows that a refused record neither adds, removes nor changes
        // a value.
        std::map<std::string, PrefValue> values = {{"kept", PrefValue::Int(7)}};
        std::string error;
        EXPECT_FALSE(PrefsRecord::Decode(text, values, error)) << what;
        EXPECT_FALSE(error.empty()) << what;
        ASSERT_EQ(values.size(), 1u) << what;
        EXPECT_EQ(values["kept"].intValue, 7) << what;
    }
}

TEST(PrefsRecordTest, AnEmptyStoreIsAnEmptyRecord) {
    // The old key must go: decoding replaces the map and does not merge into it.
    std::map<std::string, PrefValue> out = {{"old", PrefValue::Int(1)}};
    std::string error;
    ASSERT_TRUE(PrefsRecord::Decode(PrefsRecord::Encode({}), out, error)) << error;
    EXPECT_TRUE(out.empty());
}

}  // namespace
