#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/haptics/HapticPatterns.h"
#include "platform/haptics/LogHapticsService.h"

namespace {

namespace haptics = engine::haptics;

// Every preset is felt: a short pattern that starts and ends with a buzz, unlike
// any other preset's, with motors that turn; other numbers are no preset.
TEST(HapticPatternsTest, EveryPresetIsAShortPatternOfItsOwn) {
    std::set<std::vector<int>> patterns;
    for (int preset = 0; preset < haptics::kPresetCount; ++preset) {
        SCOPED_TRACE(preset);
        const haptics::Preset* p = haptics::Find(preset);
        ASSERT_NE(p, nullptr);
        const auto pattern = haptics::Pattern(*p);
        ASSERT_FALSE(pattern.empty());
        EXPECT_EQ(pattern.size() % 2, 1u);  // buzz, pause, buzz: never a trailing pause
        EXPECT_GT(haptics::DurationMs(*p), 0);
        EXPECT_LE(haptics::DurationMs(*p), 250);
        EXPECT_GT(p->lowMotor + p->highMotor, 0.0f);
        patterns.insert(std::vector<int>(pattern.begin(), pattern.end()));
    }
    EXPECT_EQ(patterns.size(), static_cast<std::size_t>(haptics::kPresetCount));
    for (int other : {-1, 9, 100}) EXPECT_EQ(haptics::Find(other), nullptr) << other;
    EXPECT_EQ(haptics::Describe(*haptics::Find(1)), "success (12, 70, 24 ms)");
}

class LogHapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        before_ = engine::Log::MinimumType();
        engine::Log::SetMinimumType(engine::LogType::Debug);
        engine::Log::AddSink(capture);
    }
    void TearDown() override {
        engine::Log::RemoveSink(capture);
        engine::Log::SetMinimumType(before_);
    }
    std::shared_ptr<engine::CaptureLogSink> capture = std::make_shared<engine::CaptureLogSink>();

private:
    engine::LogType before_ = engine::LogType::Normal;
};

// One debug line per pulse; none for a number that is no preset, none while
// the library is switched off.
TEST_F(LogHapticsTest, EachPulseIsOneDebugLineWhileEnabled) {
    engine::LogHapticsService service;
    EXPECT_TRUE(service.HapticsEnabled());
    for (int preset : {4, -1, 0, 9, 6}) service.PlayPreset(preset);
    service.SetHapticsEnabled(false);
    service.PlayPreset(4);
    service.SetHapticsEnabled(true);
    service.PlayPreset(8);
    EXPECT_EQ(capture->Texts(), (std::vector<std::string>{"Haptic: light impact (12 ms)", "Haptic: selection (6 ms)",
                                                           "Haptic: heavy impact (32 ms)", "Haptic: soft impact (26 ms)"}));
    for (const engine::LogLine& line : capture->Lines()) EXPECT_EQ(line.type, engine::LogType::Debug);
}

}  // namespace
