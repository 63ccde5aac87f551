/*
 * Checks the parsing of comma-separated numbers and the path of a vibration request. A request
 * runs from AppUtilities::DoHaptic or HapticHelper through the stored VibrationOn setting to a
 * haptics service, here a scripted one whose recorded requests are compared.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/AppUtilities.h"
#include "game/HapticHelper.h"
#include "game/Values.h"
#include "platform/services/ScriptedHapticsService.h"
#include "platform/storage/MemoryPrefsBackend.h"
#include "platform/storage/Prefs.h"

namespace {

// The expected list has no value when the parser gives no list at all, which is the case for empty
// text but not for a lone comma.
struct ParseCase {
    std::string text;
    int fallback;
    std::optional<std::vector<int>> expected;
};

TEST(AppUtilitiesTest, ParsesCommaListsPieceByPiece) {
    // 2147483648 is one above the largest int and takes the fallback. The lowest int is spelled
    // -2147483647 - 1 because 2147483648 does not fit an int literal.
    const std::vector<ParseCase> cases = {
        {"", 5, std::nullopt},
        {"7", 0, std::vector<int>{7}},
        {" 8 ,-3", 0, std::vector<int>{8, -3}},
        {"300,abc,,500", 200, std::vector<int>{300, 200, 200, 500}},
        {",", 9, std::vector<int>{9, 9}},
        {"+4,--4,4x,2147483647,2147483648,-2147483648,-2147483649", -1,
         std::vector<int>{4, -1, -1, 2147483647, -1, -2147483647 - 1, -1}},
        {"1 2", 6, std::vector<int>{6}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppUtilities::ParseStringForIntArray(c.text, c.fallback), c.expected) << "text '" << c.text << "'";
}

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::SetBackend(std::make_shared<engine::MemoryPrefsBackend>());
        HapticHelper::SetService(&haptics);
    }
    // The helper holds a pointer to a fixture member, so it is cleared before the member dies.
    void TearDown() override {
        HapticHelper::SetService(nullptr);
        engine::Prefs::SetBackend(nullptr);
    }
    engine::ScriptedHapticsService haptics;
};

TEST_F(HapticsTest, StageLevelsMapToImpactPresets) {
    // Six levels produce three requests, so the rest pass without a request or an error.
    for (int level : {0, 1, 2, 3, 4, -1}) AppUtilities::DoHaptic(level);
    EXPECT_EQ(haptics.Requested(), (std::vector<int>{4, 5, 6}));  // light, medium, heavy
}

TEST_F(HapticsTest, NothingPlaysWhileVibrationIsOff) {
    EXPECT_TRUE(Values::VibrationOn());  // absent means on
    Values::SetVibrationOn(false);
    EXPECT_EQ(engine::Prefs::GetInt("VibrationOn", -5), 0);
    AppUtilities::DoHaptic(2);
    HapticHelper::Play(HapticType::Selection);
    EXPECT_TRUE(haptics.Requested().empty());

    // Only a stored 1 means on.
    engine::Prefs::SetInt("VibrationOn", 2);
    EXPECT_FALSE(HapticHelper::IsEnabled());
    Values::SetVibrationOn(true);
    HapticHelper::Play(HapticType::Selection);
    HapticHelper::Play(HapticType::None);
    EXPECT_EQ(haptics.Requested(), (std::vector<int>{0}));
}

}  // namespace
