/*
 * Exercises the limits InputLimits places on incoming data: nesting and length limits for JSON
 * text, range checks that fall back to a given value with a logged warning, and addition that
 * stops at the ends of int. Error and warning texts are compared word for word, so rewording a
 * message means changing it here too.
 */
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>

#include "platform/core/InputLimits.h"
#include "platform/core/Log.h"

namespace {
using engine::InputLimits;

TEST(InputLimitsTest, DepthCountsBracketsOutsideStringsOnly) {
    struct Case {
        const char* text;
        int depth;
    };
    // Depth is the largest number of brackets open at once, of either kind. In the third text an
    // object holds an array, which holds an object, which holds an array, giving 4.
    const Case cases[] = {
        {"1", 0},
        {"{}", 1},
        {R"({"a":[1,{"b":[]}]})", 4},
        {R"({"a":"[[[[{{{{"})", 1},
        {R"({"a":"\"[[[", "b":[[]]})", 3},  // an escaped quote does not end the string
        {R"(["\\", [[]]])", 3},             // an escaped backslash does
    };
    for (const auto& c : cases) EXPECT_EQ(InputLimits::JsonDepth(c.text), c.depth) << c.text;
    // With a limit of 16, the seventeenth open bracket already settles the matter, so the result
    // is the limit plus one and not the full 100000.
    EXPECT_EQ(InputLimits::JsonDepth(std::string(100000, '['), 16), 17);  // stops early
}

TEST(InputLimitsTest, ParseRefusesTextsTooLongOrTooDeepAndKeepsTheRest) {
    const engine::JsonLimits limits{64, 3};
    std::string error;
    // One object around two arrays is exactly 3 deep, and a text at the limit is still accepted.
    auto ok = InputLimits::ParseJson(R"({"a":[[1]]})", limits, &error);
    ASSERT_TRUE(ok);
    EXPECT_EQ((*ok)["a"][0][0], 1);

    EXPECT_FALSE(InputLimits::ParseJson(R"({"a":[[[1]]]})", limits, &error));
    EXPECT_EQ(error, "nested deeper than 3 levels");
    // Seventy spaces and two brackets make 72 bytes at depth 1, so only the length limit can
    // refuse this text.
    EXPECT_FALSE(InputLimits::ParseJson("[" + std::string(70, ' ') + "]", limits, &error));
    EXPECT_EQ(error, "72 bytes, more than the 64 allowed");
    // Short and shallow enough for both limits, so this refusal comes from the parser.
    EXPECT_FALSE(InputLimits::ParseJson("{\"a\":", limits, &error));
    EXPECT_EQ(error, "not valid JSON");
    // The parser would stop at a NUL and accept the text before it.
    EXPECT_FALSE(InputLimits::ParseJson(std::string("\"x\"\0[[[[", 8), limits, &error));
    EXPECT_EQ(error, "not valid JSON (a NUL byte)");
    // A real stack-breaker is refused without being parsed.
    EXPECT_FALSE(InputLimits::ParseJson(std::string(200000, '[') + std::string(200000, ']'),
                                        {1u << 20, 16}, &error));
}

TEST(InputLimitsTest, RangeChecksGiveTheFallbackWithOneWarningNamingKeyAndValue) {
    auto capture = std::make_shared<engine::CaptureLogSink>();
    engine::Log::AddSink(capture);
    const auto record = nlohmann::json::parse(R"({"price": 250, "low": -1, "huge": 18446744073709551615,
        "text": "12", "rate": 0.5, "nan": null})");
    EXPECT_EQ(InputLimits::IntInRange("Shop record", "price", record["price"], 0, 1000, 100), 250);
    EXPECT_EQ(InputLimits::IntInRange("Shop record", "low", record["low"], 0, 1000, 100), 100);
    // This number is the largest unsigned 64-bit value. It must be refused as too large, and the
    // warning must show it unchanged, not wrapped to a negative number.
    EXPECT_EQ(InputLimits::IntInRange("Shop record", "huge", record["huge"], 0, INT_MAX, 7), 7);
    EXPECT_EQ(InputLimits::IntInRange("Shop record", "text", record["text"], 0, 1000, 100), 100);
    EXPECT_DOUBLE_EQ(InputLimits::NumberInRange("Shop record", "rate", record["rate"], 0, 1, 0.3), 0.5);
    EXPECT_DOUBLE_EQ(InputLimits::NumberInRange("Shop record", "nan", record["nan"], 0, 1, 0.3), 0.3);
    // CheckRange takes a number that is already parsed, with its text passed separately for the
    // warning.
    EXPECT_EQ(InputLimits::CheckRange("Save data", "currency", "-4", -4, 0, INT_MAX, 200), 200);
    // Removed before the comparison so that the sink does not go on collecting lines from later
    // tests.
    engine::Log::RemoveSink(capture);
    // Seven checks leave five warnings, because price and rate are in range and stay silent.
    EXPECT_EQ(capture->Texts(), (std::vector<std::string>{
                                    "Shop record: \"low\" has the unusable value -1 (allowed 0..1000); using 100",
                                    "Shop record: \"huge\" has the unusable value 18446744073709551615 (allowed "
                                    "0..2147483647); using 7",
                                    "Shop record: \"text\" has the unusable value \"12\" (allowed 0..1000); using 100",
                                    "Shop record: \"nan\" has the unusable value null (allowed 0..1); using 0.3",
                                    "Save data: \"currency\" has the unusable value -4 (allowed 0..2147483647); using 200",
                                }));
}

TEST(InputLimitsTest, SaturatingAddHoldsAtTheLimits) {
    struct Case {
        int a, b, sum;
    };
    // INT_MIN + 1 with -2 added would land one below INT_MIN, so it holds there. Operands of
    // opposite sign cannot overflow, so INT_MIN and INT_MAX give a plain -1.
    const Case cases[] = {
        {1, 2, 3},
        {INT_MAX - 10, 500, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN + 1, -2, INT_MIN},
        {INT_MIN, INT_MAX, -1},
        {INT_MAX, 0, INT_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(InputLimits::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

}  // namespace
