// The floor-price SDK's line-item report as its native call-in hands it over:
// numbers that their fields cannot hold read as 0 instead of being converted.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "analytics/StepbackFillEvent.h"

namespace {

using Kelm::Analytics::StepbackFillEvent;

TEST(StepbackFillEventTest, ReadsTheReportAndZeroesNumbersItsFieldsCannotHold) {
    auto ok = StepbackFillEvent::FromJson(
        R"({"ad_type":"REWARDED_VIDEO","network":"Oak","line_item_name":"li","duration":850,)"
        R"("fill_index":2,"previous_fill_index":1.9,"current_floor":1.5,"previous_floor":2})");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->AdType, "REWARDED_VIDEO");
    EXPECT_EQ(ok->Duration, 850);
    EXPECT_EQ(ok->FillIndex, 2);
    EXPECT_EQ(ok->PreviousFillIndex, 1);  // truncated
    EXPECT_DOUBLE_EQ(ok->CurrentFloor, 1.5);
    EXPECT_DOUBLE_EQ(ok->PreviousFloor, 2.0);

    struct Case {
        const char* json;
        std::int64_t duration;
        std::int32_t fillIndex;
    };
    const Case cases[] = {
        {R"({"duration":1e300,"fill_index":1e20})", 0, 0},
        {R"({"duration":-9.3e18,"fill_index":-2147483649})", 0, 0},
        {R"({"duration":9223372036854775807,"fill_index":2147483647})", std::numeric_limits<std::int64_t>::max(),
         std::numeric_limits<std::int32_t>::max()},
        {R"({"duration":18446744073709551615,"fill_index":2147483648})", 0, 0},
        {R"({"duration":9.2233720368547758e18,"fill_index":-2147483648.0})", 0,
         std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) {
        auto r = StepbackFillEvent::FromJson(c.json);
        ASSERT_TRUE(r) << c.json;
        EXPECT_EQ(r->Duration, c.duration) << c.json;
        EXPECT_EQ(r->FillIndex, c.fillIndex) << c.json;
    }
    // A field of the wrong kind is no such report.
    EXPECT_FALSE(StepbackFillEvent::FromJson(R"({"duration":"long"})"));
}

}  // namespace
