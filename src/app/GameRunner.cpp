#include "app/GameRunner.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Screen.h"
#include "app/AdServices.h"
#include "app/AutoplayBot.h"
#include "app/DeviceReport.h"
#include "app/ReviewSheet.h"
#include "app/RunRecorder.h"
#include "app/RunSummary.h"
#include "platform/audio/SoundPlayer.h"
#ifdef BURL_HAVE_GL
#include "platform/audio/sdl/SdlAudioDevice.h"
#include "platform/haptics/sdl/SdlHapticsService.h"
#else
#include "platform/haptics/LogHapticsService.h"
#endif
#include "app/GameScene.h"
#include "app/SdkSetup.h"
#include "app/WindowRunner.h"
#include "game/GameManager.h"
#include "game/GamePictures.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/LoadingPanel.h"
#include "analytics/AnalyticsServices.h"
#include "analytics/StaticEventParameters.h"
#include "platform/services/DefaultPlatformInfo.h"
#include "platform/services/AnalyticsHttpBackend.h"
#include "platform/services/AnalyticsJsonLinesBackend.h"
#include "platform/services/ScriptedPushMessagingService.h"
#include "platform/services/ScriptedReviewService.h"
#include "platform/services/HttpClient.h"
#include "platform/services/IdRandom.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/RemoteConfigServiceFactory.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SqlitePrefsBackend.h"

namespace burl {
namespace {

std::atomic<bool> g_stop{false};
extern "C" void OnSignal(int) { g_stop = true; }

// The recorder of the scene now (a restart rebuilds it); null when the run keeps no tally.
engine::WeakRef<RunRecorder> g_recorder;

bool ReachedLevels(const AppOptions& opt) {
    RunRecorder* r = g_recorder.get();
    if (!opt.levels || !r) return false;
    return !r->Stuck().empty() || (r->LevelsFinished() >= *opt.levels && r->InMenu());
}

bool ReachedLimit(const AppOptions& opt) {
    if (ReachedLevels(opt)) return true;
    if (opt.frames && engine::Time::frameCount() >= *opt.frames) return true;
    if (opt.seconds && engine::Time::unscaledTimeAsDouble() + 1e-9 >= *opt.seconds) return true;
    return false;
}

}  // namespace

int RunGame(const AppOptions& opt) {
    namespace fs = std::filesystem;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // The window opens beside the loading below: it takes longer than all of it.
    const int windowWidth = opt.window ? opt.window->width : 0, windowHeight = opt.window ? opt.window->height : 0;
    std::shared_ptr<WindowOpening> opening = opt.headless ? nullptr : StartOpeningWindow(windowWidth, windowHeight);

    std::uint64_t seed = opt.seed ? *opt.seed
                                  : static_cast<std::uint64_t>(
                                        std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);
    engine::IdRandom::InitState(seed);  // the made-up outside ids, a stream of their own
    const auto wallStart = std::chrono::steady_clock::now();

    engine::SqlitePrefsBackend::Options storeOptions;
    storeOptions.readOnly = opt.savingOff;
    auto store = std::make_shared<engine::SqlitePrefsBackend>(fs::path(opt.dataDir), storeOptions);
    engine::Prefs::SetBackend(store);

    // Headless runs are simulated: the wall clock moves with the fixed frame time,
    // so real-time waits and game time agree and a seed replays the same run.
    // A window runs on the real clock.
    double dt = opt.fixedDt.value_or(1.0 / 60.0);
    // It starts on a whole second, so the milliseconds it reads at each frame (the SDK's
    // level durations, say) are the same in every run of a seed.
    auto manualClock = std::make_shared<engine::ManualClock>(
        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    std::shared_ptr<engine::Clock> clock = manualClock;
    if (!opt.headless) clock = std::make_shared<engine::SystemClock>();

    // Services outlive the engine and every scene built with them.
    engine::HttpClient http;
    auto remote = engine::MakeRemoteConfigService(opt.remoteConfig, &http);
    // The SDK's consent form, attribution, social and platform facts; before the SDK object exists
    // (and before analytics reads the stored consent, which --consent decline sets).
    SdkSetup sdkServices(opt, &http, remote.get());
    // Events go to the collector when one is given, else to the local file.
    std::unique_ptr<engine::AnalyticsService> analytics;
    engine::AnalyticsHttpBackend* collector = nullptr;
    if (!opt.analyticsUrl.empty()) {
        engine::AnalyticsHttpBackend::Options o;
        o.url = opt.analyticsUrl;
        o.folder = fs::path(opt.dataDir);
        auto backend = std::make_unique<engine::AnalyticsHttpBackend>(o, &http);
        collector = backend.get();
        analytics = std::move(backend);
    } else {
        analytics = std::make_unique<engine::AnalyticsJsonLinesBackend>((fs::path(opt.dataDir) / "analytics.jsonl").string());
    }
    // Nothing is recorded before the player's answer is known; the consent flow switches it on.
    analytics->SetAnalyticsCollectionEnabled(engine::Prefs::GetInt("cons", 0) > 0);
    engine::ScriptedPushMessagingService push;
    engine::ScriptedReviewService review;
    // There is no store app here: the review sheet is a screen of the game's own.
    review.SetPresenter([](std::function<void()> closed) { ReviewSheet::Show(std::move(closed)); });
    Kelm::Analytics::AnalyticsServices::SetAnalytics(analytics.get());
    Kelm::Analytics::AnalyticsServices::SetPush(&push);
    Kelm::Analytics::AnalyticsServices::SetReview(&review);
    GameServices services;
    services.remoteConfig = remote.get();
    services.analytics = analytics.get();
    // A headless run's game time passes in a blink: the remote settings get their ten real seconds.
    if (opt.headless) {
        services.remoteWaitClock = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    }
    // Sound: the sound card with a window, nothing headless (the player still keeps its state).
    // The card is opened once the window shows the menu (SDL's audio must not
    // start while the window's thread starts SDL's video).
#ifdef BURL_HAVE_GL
    engine::SdlAudioDevice soundCard;
#endif
    engine::SoundPlayer sound(nullptr);
    services.sound = &sound;
    // Haptics: a controller's rumble once the window is up and one is plugged in; until
    // then, and in headless runs, each pulse is a debug line of the log.
#ifdef BURL_HAVE_GL
    engine::SdlHapticsService haptics;
#else
    engine::LogHapticsService haptics;
#endif
    services.haptics = &haptics;

    AdServices adServices(opt);

    // A window's game loads at the window's size (the screen otherwise starts at a phone's).
    // A headless run asked for a size plays on a screen of that many pixels.
    if (int w = 0, h = 0; OpeningWindowSize(opening.get(), w, h))
        engine::Screen::SetSize(w, h);
    else if (opt.window)
        engine::Screen::SetSize(opt.window->width, opt.window->height);
    // The machine's facts, stated once: a window's display is known once the window is there.
    bool deviceStated = false;
    auto stateDevice = [&](const DeviceSurface& surface) {
        if (deviceStated) return;
        deviceStated = true;
        engine::Log::Info(
            DeviceLine(sdkServices.platform(), surface, Kelm::Analytics::StaticEventParameters::ProcessorCount()));
    };
    auto stateHeadless = [&] {
        sdkServices.SetDisplay(0, 0, 0.0f);  // no display at all
        stateDevice({"headless screen", engine::Screen::width(), engine::Screen::height()});
    };
    if (opt.headless) stateHeadless();
    engine::Engine engine(clock);
    engine::SceneManager::ClearBuilders();
    engine::SceneManager::RegisterBuilder(0, [&services, &opt](engine::Scene& s) {
        BuildGameScene(s, services);
        if (opt.autoplay) AddAutoplayBot(s, opt.consent != "wait");
        AddDebugOptionAssignments(s, opt.debugOptions, opt.listDebugOptions);
        if (opt.levels) g_recorder = AddRunRecorder(s);
    });
    engine::SceneManager::LoadScene(0);

    bool ran = false;
    if (!opt.headless) {
        WindowRun run;
        run.shouldStop = [&opt] { return g_stop || ReachedLimit(opt); };
        run.screenshotPath = opt.screenshot;
        run.screenshotDir = opt.screenshotDir;
        run.opening = std::move(opening);
        run.onWindowOpen = [&](int displayWidth, int displayHeight, float dpi) {
            sdkServices.SetDisplay(displayWidth, displayHeight, dpi);
            stateDevice({"window", engine::Screen::width(), engine::Screen::height()});
        };
        // What the first screens show is drawn while the window is still on its
        // way; between the frames run ahead of it, what they show and what fades in next.
        run.whileOpening = [&engine](const std::function<bool()>& windowReady) {
            GamePictures::DrawShown(engine.scene(), windowReady);
        };
        run.betweenFramesAhead = [&engine](const std::function<bool()>& stop) {
            GamePictures::DrawShown(engine.scene(), stop);
            GamePictures::DrawFadedIn(engine.scene(), stop);
        };
        // The sound card and the controllers open once the menu is on screen.
#ifdef BURL_HAVE_GL
        run.onceStarted = [&sound, &soundCard, &haptics] {
            sound.AttachDevice(&soundCard);
            haptics.Attach();
        };
#endif
        // The menu shows once the loading overlay over it has begun to fade.
        run.showsMenu = [&engine] {
            const GameManager* game = GameManager::Instance();
            if (!game || game->CurrentGameState() != GameState::Menu || !LoadingPanel::IsLoadingFinished) return false;
            const LoadingPanel* overlay = engine.scene().FindObjectOfType<LoadingPanel>(false);
            return !overlay || !overlay->canvasGroup || overlay->canvasGroup->alpha() < 1.0f;
        };
        int rc = RunInWindow(engine, run);
        run.opening.reset();  // the window closes here, before any headless run
        if (rc == kWindowUnavailable) {
            engine::Log::Warning("No display could be opened; running headless.");
            stateHeadless();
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
        run.width = windowWidth;
        run.height = windowHeight;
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
    // What is still queued for the collector gets a moment to go out; the rest waits for the next launch.
    if (collector) collector->DeliverPending(3.0);
    // The tally is read while the scene is still there.
    std::string summary, stuck;
    int levelsFinished = 0;
    if (RunRecorder* r = g_recorder.get(); opt.levels && r) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        summary = RunSummaryJson(*r, engine::Time::frameCount(), wall);
        stuck = r->Stuck();
        levelsFinished = r->LevelsFinished();
    }
    engine.Quit();
    Kelm::Analytics::AnalyticsServices::Clear();
    engine::Prefs::Save();
    engine::Log::Info("Stopped after " + std::to_string(engine::Time::frameCount()) + " frames");
    engine::SceneManager::ClearBuilders();
    engine::Prefs::SetBackend(nullptr);
    g_recorder.Reset();
    if (!summary.empty()) std::cout << summary << std::endl;
    if (!stuck.empty()) {
        std::cerr << "stuck: level " << (levelsFinished + 1) << " did not finish in state " << stuck << "\n";
        return 3;
    }
    return 0;
}

}  // namespace burl
