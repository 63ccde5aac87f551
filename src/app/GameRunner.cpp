#include "app/GameRunner.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "app/AutoplayBot.h"
#include "app/GameScene.h"
#include "app/WindowRunner.h"
#include "platform/services/AnalyticsJsonLinesBackend.h"
#include "platform/services/HttpClient.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/RemoteConfigServiceFactory.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SqlitePrefsBackend.h"

namespace burl {
namespace {

std::atomic<bool> g_stop{false};
extern "C" void OnSignal(int) { g_stop = true; }

bool ReachedLimit(const AppOptions& opt) {
    if (opt.frames && engine::Time::frameCount() >= *opt.frames) return true;
    if (opt.seconds && engine::Time::unscaledTimeAsDouble() + 1e-9 >= *opt.seconds) return true;
    return false;
}

}  // namespace

int RunGame(const AppOptions& opt) {
    namespace fs = std::filesystem;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    std::uint64_t seed = opt.seed ? *opt.seed
                                  : static_cast<std::uint64_t>(
                                        std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);

    auto store = std::make_shared<engine::SqlitePrefsBackend>(fs::path(opt.dataDir));
    engine::Prefs::SetBackend(store);

    // Headless runs are simulated: the wall clock moves with the fixed frame time,
    // so real-time waits and game time agree and a seed replays the same run.
    // A window runs on the real clock.
    double dt = opt.fixedDt.value_or(1.0 / 60.0);
    auto manualClock = std::make_shared<engine::ManualClock>(std::chrono::system_clock::now());
    std::shared_ptr<engine::Clock> clock = manualClock;
    if (!opt.headless) clock = std::make_shared<engine::SystemClock>();

    // Services outlive the engine and every scene built with them.
    engine::HttpClient http;
    auto remote = engine::MakeRemoteConfigService(opt.remoteConfig, &http);
    engine::AnalyticsJsonLinesBackend analytics((fs::path(opt.dataDir) / "analytics.jsonl").string());
    GameServices services;
    services.remoteConfig = remote.get();
    services.analytics = &analytics;

    engine::Engine engine(clock);
    engine::SceneManager::ClearBuilders();
    engine::SceneManager::RegisterBuilder(0, [&services, &opt](engine::Scene& s) {
        BuildGameScene(s, services);
        if (opt.autoplay) AddAutoplayBot(s);
    });
    engine::SceneManager::LoadScene(0);

    bool ran = false;
    if (!opt.headless) {
        WindowRun run;
        run.shouldStop = [&opt] { return g_stop || ReachedLimit(opt); };
        run.screenshotPath = opt.screenshot;
        run.screenshotDir = opt.screenshotDir;
        int rc = RunInWindow(engine, run);
        if (rc == kWindowUnavailable) {
            engine::Log::Warning("No display could be opened; running headless.");
            engine::Time::SetClock(manualClock);
        } else {
            ran = true;
            if (rc == kWindowScreenshotFailed) engine::Log::Error("Could not write every screenshot");
        }
    } else if (!opt.screenshotDir.empty()) {
        // Headless pictures: the same simulated run, drawn into a window nobody sees. Without
        // any X or Wayland display SDL's offscreen driver draws through EGL without a surface.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowRun run;
        run.shouldStop = [&opt] { return g_stop || ReachedLimit(opt); };
        run.screenshotPath = opt.screenshot;
        run.screenshotDir = opt.screenshotDir;
        run.simulatedClock = manualClock.get();
        run.fixedDt = dt;
        int rc = RunInWindow(engine, run);
        if (rc == kWindowUnavailable) {
            engine::Log::Warning("Nothing to draw with; running headless without screenshots.");
        } else {
            ran = true;
            if (rc == kWindowScreenshotFailed) engine::Log::Error("Could not write every screenshot");
        }
    }
    while (!ran && !g_stop && !engine.QuitRequested() && !ReachedLimit(opt)) {
        manualClock->Advance(dt);
        engine.Step(dt);
    }
    engine.Quit();
    engine::Prefs::Save();
    engine::Log::Info("Stopped after " + std::to_string(engine::Time::frameCount()) + " frames");
    engine::SceneManager::ClearBuilders();
    engine::Prefs::SetBackend(nullptr);
    return 0;
}

}  // namespace burl
