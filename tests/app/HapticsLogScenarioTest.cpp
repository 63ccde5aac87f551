#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/OfferPanel.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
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

// The log lines of this launch that start with `start`.
int Count(GameHarness& g, const std::string& start) {
    int n = 0;
    for (const std::string& line : g.log().Texts()) n += line.rfind(start, 0) == 0;
    return n;
}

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

    int Lines(const std::string& start) const { return Count(*g, start); }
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


// After a sale the coins fly to the counter and one in four ticks as it lands:
// on a phone with the switch on, in the log here; with the switch off, nothing.
TEST(HapticsSaleScenario, TheCoinsOfASaleTickOnlyWhileTheSwitchIsOn) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "switch on" : "switch off");
#ifdef BURL_HAVE_GL
        engine::SdlHapticsService service;
        service.Attach();
#else
        engine::LogHapticsService service;
#endif
        auto o = burltest::ConsentedLaunch();
        o.hapticsService = &service;
        if (!on) o.prefsAtStart.push_back({"Haptic", engine::PrefValue::Int(0)});
        GameHarness g(o);
        ASSERT_TRUE(g.RunUntilMenu());
        auto* offers = g.h().scene().FindObjectOfType<OfferPanel>(true);
        ASSERT_NE(offers, nullptr);
        g.game()->StartGameplay();
        for (int guard = 0; guard < 10 && g.state() != GameState::Finish; ++guard) {
            g.StepFrames(1);
            if (g.state() != GameState::Finish) g.FinishCurrentStage();
        }
        ASSERT_TRUE(g.h().RunUntil([&] { return offers->isShown; }, 15.0));
        g.StepSeconds(1.1);
        const int before = Count(g, "Haptic: selection (6 ms)");
        const int coins = g.data().Currency;
        ASSERT_TRUE(g.h().Press("Canvas/OfferPanel/OfferCard/AcceptButton"));
        g.StepSeconds(5.1);
        ASSERT_TRUE(g.h().Press("Canvas/OfferPanel/NoThanksButton"));
        ASSERT_TRUE(g.h().RunUntil([&] { return g.state() == GameState::Menu; }, 10.0));
        g.StepSeconds(2.0);  // the last coins land
        EXPECT_GT(g.data().Currency, coins);
        const int ticks = Count(g, "Haptic: selection (6 ms)") - before;
        if (on)
            EXPECT_GT(ticks, 0);
        else
            EXPECT_EQ(ticks, 0);
    }
}

}  // namespace
