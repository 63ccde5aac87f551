#include "app/GameRunner.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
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

    if (!opt.headless) {
        engine::Log::Warning("No window in this build yet; running headless.");
    }
    // Headless runs are simulated: the wall clock moves with the fixed frame time,
    // so real-time waits and game time agree and a seed replays the same run.
    double dt = opt.fixedDt.value_or(1.0 / 60.0);
    auto clock = std::make_shared<engine::ManualClock>(std::chrono::system_clock::now());
    engine::Engine engine(clock);
    engine::SceneManager::ClearBuilders();
    engine::SceneManager::RegisterBuilder(0, [](engine::Scene&) {});
    engine::SceneManager::LoadScene(0);

    while (!g_stop && !engine.QuitRequested() && !ReachedLimit(opt)) {
        clock->Advance(dt);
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
