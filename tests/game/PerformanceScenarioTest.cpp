#include <gtest/gtest.h>

#include "game/FpsCalculator.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/storage/Prefs.h"
#include "support/GameHarness.h"

namespace {
using burltest::GameHarness;
using burltest::GameHarnessOptions;

// Boots at a fixed frame rate with a remote step that takes two seconds, so
// the meter sees about 80 frames of loading.
GameHarnessOptions AtFps(int fps, std::vector<engine::PrefEntry> device = {}) {
    GameHarnessOptions o;
    o.fixedDt = 1.0 / fps;
    o.remoteValues.reset();
    o.prefsAtStart = std::move(device);
    return o;
}

void LoadAfterTwoSeconds(GameHarness& g) {
    g.StepSeconds(2.0);
    g.remote().Answer(engine::RemoteConfigFetchResult::Success({}));
    ASSERT_TRUE(g.RunUntilMenu(1.0));
}

TEST(PerformanceScenario, ThirtyNineFramesPerSecondIsSlowAndStaysSlow) {
    std::vector<engine::PrefEntry> device;
    {
        GameHarness g(AtFps(39));
        EXPECT_EQ(engine::Time::targetFrameRate(), 1000);
        LoadAfterTwoSeconds(g);
        EXPECT_EQ(g.game()->averageFPS, 39);
        EXPECT_EQ(engine::Prefs::GetInt("FPSCalculated", 0), 2);
        EXPECT_EQ(engine::Prefs::GetInt("LastFPSForPerformanceCheck", 0), 40);
        EXPECT_FALSE(engine::Engine::Current()->ShadowsEnabled());
        EXPECT_TRUE(g.log().Contains("StartFPSCalculator"));
        EXPECT_TRUE(g.log().Contains("StopFPSCalculator"));
        EXPECT_TRUE(g.log().Contains("AverageFPS:39"));
        device = g.Prefs();
    }
    {
        // Next launch, now fast: the verdict was made against this threshold, so it stands,
        // and shadows go off on the first frame.
        GameHarness g(AtFps(60, device));
        g.StepFrames(1);
        EXPECT_FALSE(engine::Engine::Current()->ShadowsEnabled());
        LoadAfterTwoSeconds(g);
        EXPECT_EQ(engine::Prefs::GetInt("FPSCalculated", 0), 2);
        EXPECT_FALSE(engine::Engine::Current()->ShadowsEnabled());
        device = g.Prefs();
    }
    {
        // A new threshold from the remote settings: judged again on this launch.
        GameHarness g(AtFps(60, device));
        g.StepSeconds(2.0);
        g.remote().Answer(engine::RemoteConfigFetchResult::Success({{"PerformanceMinFPS", "30"}}));
        ASSERT_TRUE(g.RunUntilMenu(1.0));
        EXPECT_EQ(g.game()->averageFPS, 60);
        // The old verdict already switched shadows off on the first frame; a
        // good verdict only takes effect from the next launch.
        EXPECT_FALSE(engine::Engine::Current()->ShadowsEnabled());
        EXPECT_EQ(engine::Prefs::GetInt("FPSCalculated", 0), 1);
        EXPECT_EQ(engine::Prefs::GetInt("LastFPSForPerformanceCheck", 0), 30);
    }
}

TEST(PerformanceScenario, FortyFramesPerSecondIsFastEnough) {
    GameHarness g(AtFps(40));
    LoadAfterTwoSeconds(g);
    EXPECT_EQ(g.game()->averageFPS, 40);
    EXPECT_EQ(engine::Prefs::GetInt("FPSCalculated", 0), 1);
    EXPECT_EQ(engine::Prefs::GetInt("LastFPSForPerformanceCheck", 0), 40);
    EXPECT_TRUE(engine::Engine::Current()->ShadowsEnabled());
}

TEST(PerformanceScenario, ANeverJudgedDeviceIsJudgedWhenTheThresholdIsSixty) {
    // 60 is also what the stored threshold reads as while absent; a fresh
    // device must still get its verdict, and only once.
    std::vector<engine::PrefEntry> device;
    {
        GameHarness g(AtFps(30));
        g.StepSeconds(2.0);
        g.remote().Answer(engine::RemoteConfigFetchResult::Success({{"PerformanceMinFPS", "60"}}));
        ASSERT_TRUE(g.RunUntilMenu(1.0));
        EXPECT_EQ(g.game()->averageFPS, 30);
        EXPECT_EQ(engine::Prefs::GetInt("FPSCalculated", 0), 2);
        EXPECT_EQ(engine::Prefs::GetInt("LastFPSForPerformanceCheck", 0), 60);
        EXPECT_FALSE(engine::Engine::Current()->ShadowsEnabled());
        device = g.Prefs();
    }
    GameHarness g(AtFps(90, device));
    g.StepSeconds(2.0);
    g.remote().Answer(engine::RemoteConfigFetchResult::Success({{"PerformanceMinFPS", "60"}}));
    ASSERT_TRUE(g.RunUntilMenu(1.0));
    EXPECT_EQ(engine::Prefs::GetInt("FPSCalculated", 0), 2);  // judged against 60 already: it stands
}

TEST(PerformanceScenario, AnEmptyMeasurementStoresNoVerdict) {
    // Loading in the very first frame: no time has passed between start and stop.
    GameHarness g;
    g.StepFrames(1);
    ASSERT_EQ(g.state(), GameState::Menu);
    EXPECT_EQ(g.game()->averageFPS, 0);
    EXPECT_FALSE(engine::Prefs::HasKey("FPSCalculated"));
    EXPECT_TRUE(engine::Engine::Current()->ShadowsEnabled());
}

TEST(PerformanceScenario, WithoutTheMeterThePerformanceCheckIsSkipped) {
    GameHarnessOptions o = AtFps(20);
    o.withFpsCalculator = false;
    GameHarness g(o);
    LoadAfterTwoSeconds(g);
    EXPECT_EQ(FpsCalculator::instance, nullptr);
    EXPECT_FALSE(engine::Prefs::HasKey("FPSCalculated"));
    EXPECT_TRUE(engine::Engine::Current()->ShadowsEnabled());
}

TEST(FpsCalculatorTest, ReadingARunningMeterWarnsAndTruncates) {
    engine::Engine e;
    auto capture = std::make_shared<engine::CaptureLogSink>();
    engine::Log::AddSink(capture);
    auto* meter = e.scene().CreateObject("Meter")->AddComponent<FpsCalculator>();
    EXPECT_EQ(FpsCalculator::instance, meter);
    e.Step(0.125);
    meter->StartFPSCalculator();
    for (double dt : {0.125, 0.125, 0.125, 0.25}) e.Step(dt);  // 4 frames over 0.625 s: 6.4
    EXPECT_EQ(meter->GetAverageFPS(), 6);
    EXPECT_TRUE(capture->Contains("Timer is still running!"));
    EXPECT_TRUE(capture->Contains("AverageFPS:6"));
    EXPECT_TRUE(meter->isCalculate);
    meter->StopFPSCalculator();
    EXPECT_FALSE(meter->isCalculate);
    e.Step(0.125);
    EXPECT_EQ(meter->_frameCountAvg, 4);  // stopped: no more counting
    engine::Log::RemoveSink(capture);
}

// Starts the meter in its first frame and reads it a given number of frames
// later, from inside the frame loop as the game does.
class MeterDriver : public engine::Component {
public:
    int framesToRead = 0;
    int read = -1;
    void Start() override { FpsCalculator::instance->StartFPSCalculator(); }
    void Update() override {
        if (read >= 0 || framesLeft_++ < framesToRead) return;
        FpsCalculator::instance->StopFPSCalculator();
        read = FpsCalculator::instance->GetAverageFPS();
    }

private:
    int framesLeft_ = 0;
};

TEST(FpsCalculatorTest, CountsTheFramesInsideTheWindowWhateverTheUpdateOrder) {
    struct Case {
        int fps, frames;
        bool driverFirst;  // the driver's updates run before the meter's
    };
    const Case cases[] = {{60, 1, true},  {60, 1, false},  {60, 120, true}, {60, 120, false},
                          {39, 78, true}, {39, 78, false}, {40, 3, true},   {144, 7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps over " << c.frames << " frames, driver first "
                                        << c.driverFirst);
        engine::Engine e;
        MeterDriver* driver = nullptr;
        if (c.driverFirst) driver = e.scene().CreateObject("Driver")->AddComponent<MeterDriver>();
        e.scene().CreateObject("Meter")->AddComponent<FpsCalculator>();
        if (!c.driverFirst) driver = e.scene().CreateObject("Driver")->AddComponent<MeterDriver>();
        driver->framesToRead = c.frames;
        for (int i = 0; i <= c.frames + 1; ++i) e.Step(1.0 / c.fps);
        EXPECT_EQ(FpsCalculator::instance->_frameCountAvg, c.frames);
        EXPECT_EQ(driver->read, c.fps);
    }
}

}  // namespace
