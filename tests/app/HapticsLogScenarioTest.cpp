#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "stages/ScrapeManager.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"
#ifdef BURL_HAVE_GL
#include "platform/haptics/sdl/SdlHapticsService.h"
#else
#include "platform/haptics/LogHapticsService.h"
#endif

namespace {

using burltest::GameHarness;
using burltest::StageDriver;

// The desktop's haptics as the program sets them up: without a controller that
// rumbles, each pulse is a debug line, and the vibration switch stops them.
class HapticsLogScenario : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef BURL_HAVE_GL
        service_.Attach();  // finds no controller on a test machine (a found one adds " on <name>")
#endif
        auto o = burltest::ConsentedLaunch();
        o.hapticsService = &service_;
        g = std::make_unique<GameHarness>(o);
        engine::Log::SetMinimumType(engine::LogType::Debug);  // as --log-level debug (the harness's own too)
        ASSERT_TRUE(g->RunUntilMenu());
        g->StepSeconds(0.5);
    }

    int Lines(const std::string& start) const {
        int n = 0;
        for (const std::string& line : g->log().Texts()) n += line.rfind(start, 0) == 0;
        return n;
    }
    // One second of the finger across a fresh row of bark.
    void ScrapeRow(StageDriver& d, float z) {
        ScrapeManager* s = g->scrape();
        const float y = s->WoodMinY() + 0.0005f;
        g->h().TouchDown(d.AimAt({-0.45f, y, z}, s->scraperOffset));
        for (int i = 1; i <= 60; ++i) {
            g->h().TouchMove(d.AimAt({-0.45f + 0.9f * static_cast<float>(i) / 60.0f, y, z}, s->scraperOffset));
            g->StepFrames(1);
        }
        g->h().TouchUp(d.AimAt({0.45f, y, z}, s->scraperOffset));
        g->StepSeconds(0.5);  // the pulses stop soon after the share stops growing
    }
    void TurnVibrationInTheLevel() {
        ASSERT_TRUE(g->h().Press("Canvas/StageHud/Card/SettingsButton"));
        g->StepSeconds(0.4);
        ASSERT_TRUE(g->h().Press("Canvas/SettingsPanel/Card/Vibration/Toggle"));
        ASSERT_TRUE(g->h().Press("Canvas/SettingsPanel/Card/CloseButton"));
        g->StepSeconds(0.4);
    }

#ifdef BURL_HAVE_GL
    engine::SdlHapticsService service_;
#else
    engine::LogHapticsService service_;
#endif
    std::unique_ptr<GameHarness> g;
};

TEST_F(HapticsLogScenario, ScrapingLogsLightPulsesOnlyWhileTheSwitchIsOn) {
    const std::string light = "Haptic: light impact (12 ms)", selection = "Haptic: selection (6 ms)";
    StageDriver d(*g);
    d.StartScraping();
    ScrapeRow(d, -0.3f);
    const int felt = Lines(light);
    EXPECT_GE(felt, 5);  // a pulse every 0.1 s while the bark comes off

    TurnVibrationInTheLevel();  // off
    EXPECT_EQ(engine::Prefs::GetInt("Haptic", -1), 0);
    ScrapeRow(d, 0.0f);
    EXPECT_EQ(Lines(light), felt);
    EXPECT_EQ(Lines(selection), 0);

    TurnVibrationInTheLevel();  // on again: the switch's own pulse, then the scraping's
    EXPECT_EQ(Lines(selection), 1);
    ScrapeRow(d, 0.3f);
    EXPECT_GE(Lines(light), felt + 5);
    for (const engine::LogLine& line : g->log().Lines())
        if (line.text.rfind("Haptic: ", 0) == 0) EXPECT_EQ(line.type, engine::LogType::Debug);
}

}  // namespace
