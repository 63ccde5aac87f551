#include "app/WindowRunner.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#ifdef BURL_HAVE_GL
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include <unistd.h>
#ifdef __linux__
#include <dlfcn.h>
#include <link.h>
#endif

#include "app/StateShots.h"
#include "game/GameSprites.h"
#include "platform/core/Time.h"
#include "platform/render/Texture2D.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/render/gl/Screenshot.h"
#endif

namespace burl {

#ifdef BURL_HAVE_GL

namespace {

constexpr double kMaxFrameTime = 0.1;  // seconds
// The longest the work that waits for the first screens waits after the first frame.
constexpr auto kStartedAfterAtMost = std::chrono::milliseconds(500);

bool OffscreenRequested() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::string_view(driver).find("offscreen") != std::string_view::npos;
}

// Vsync paces the loop where it works (and never for a frame that was not
// swapped); this cap covers the rest. A frame rate the game asks for above the
// display's refresh rate (its "uncapped") would only draw frames nobody sees.
void PaceFrame(std::chrono::steady_clock::time_point frameStart, int refreshRate) {
    const int target = engine::Time::targetFrameRate();
    const int fps = target > 0 ? std::min(target, refreshRate) : refreshRate;
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
    const double wait = 1.0 / fps - spent;
    if (wait > 0.001) std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long long>(wait * 1000.0)));
}

// Milliseconds since the process started, as the kernel counts it (in clock
// ticks, 10 ms here: the start is rounded down, so the figure never flatters).
// Where the kernel does not say, since this program was loaded.
double MillisecondsSinceLaunch() {
    static const auto loaded = std::chrono::steady_clock::now();
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    const auto name = line.rfind(')');  // the program's name may hold spaces
    long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (name != std::string::npos && ticksPerSecond > 0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        std::istringstream fields(line.substr(name + 1));
        std::string field;
        // Fields 3 (state) to 21, then 22: start time in ticks since boot.
        for (int i = 3; i <= 21 && (fields >> field); ++i) {
        }
        unsigned long long startTicks = 0;
        if (fields >> startTicks) {
            const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
            return nowMs - static_cast<double>(startTicks) * 1000.0 / static_cast<double>(ticksPerSecond);
        }
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loaded).count();
}
// Taken while the program loads, for the fallback above.
[[maybe_unused]] const double g_loadedAt = MillisecondsSinceLaunch();

std::string WholeMilliseconds(double ms) { return std::to_string(static_cast<long long>(ms + 0.5)); }

// Brings Mesa's GL driver into the process (a quarter of the window's start on
// a software renderer: the driver and the LLVM it compiles shaders with), so
// that it loads beside SDL's connection to the display instead of after it.
// Only a head start: SDL loads whatever it needs again, and a driver that is
// not there costs nothing. Mesa looks for its drivers in LIBGL_DRIVERS_PATH,
// else in dri/ beside itself; its drivers are one file under many names
// (swrast, iris, radeonsi...), so one of them brings all of it in. The window
// takes EGL first, so Mesa's EGL library is the one brought in beside it.
void PreloadGlDriver() {
#ifdef __linux__
    void* vendor = dlopen("libEGL_mesa.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!vendor) return;
    std::string folder;
    if (const char* paths = std::getenv("LIBGL_DRIVERS_PATH"); paths && *paths) {
        folder = paths;
        folder = folder.substr(0, folder.find(':'));
    } else {
        link_map* map = nullptr;
        if (dlinfo(vendor, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return;
        folder = map->l_name;
        const auto slash = folder.rfind('/');
        if (slash == std::string::npos) return;
        folder = folder.substr(0, slash) + "/dri";
    }
    dlopen((folder + "/swrast_dri.so").c_str(), RTLD_LAZY | RTLD_LOCAL);
    // Both stay loaded for the run, as they would once the window is open.
#endif
}

}  // namespace

// The window, its context and the renderer's start, made on a thread of their
// own. The context is let go at the end so that the thread that draws can take it.
class WindowOpening {
public:
    explicit WindowOpening(engine::GlWindowOptions options) : options_(std::move(options)) {
        options_.setScreenSize = false;  // the game reads Screen while it loads
        options_.videoStarted = [this] { videoStarted_.store(true, std::memory_order_release); };
        driver_ = std::thread(PreloadGlDriver);
        worker_ = std::thread([this] { Open(); });
    }
    ~WindowOpening() {
        if (worker_.joinable()) worker_.join();
        if (driver_.joinable()) driver_.join();
    }

    // Waits for the thread; true when the window and the renderer are ready and
    // the context is current on the calling thread.
    bool Take() {
        if (worker_.joinable()) worker_.join();
        if (driver_.joinable()) driver_.join();
        if (!windowOpen_ || !rendererReady_) return false;
        if (!window.MakeContextCurrent()) {
            error_ = std::string("the GL context cannot move to the drawing thread: ") + window.error();
            return false;
        }
        window.UpdateScreenSize();
        return true;
    }
    // The thread has finished (the window may still have failed to open).
    bool Ready() const { return ready_.load(std::memory_order_acquire); }
    // SDL's video runs on a display: a window is all but certain.
    bool VideoStarted() const { return videoStarted_.load(std::memory_order_acquire); }
    bool windowOpen() const { return windowOpen_; }
    // What the window asks for, in screen coordinates.
    glm::ivec2 size() const { return {options_.width, options_.height}; }
    const std::string& error() const { return error_; }

    // The renderer goes first at the end: its GL objects need the context.
    engine::GlWindow window;
    engine::GlRenderer renderer;

private:
    void Open() {
        windowOpen_ = window.Open(options_);
        if (windowOpen_) {
            rendererReady_ = renderer.Initialize();
            window.ReleaseContext();
        } else {
            error_ = window.error();
        }
        ready_.store(true, std::memory_order_release);
    }

    engine::GlWindowOptions options_;
    std::thread driver_;
    std::thread worker_;
    bool windowOpen_ = false;
    bool rendererReady_ = false;
    std::string error_;
    std::atomic<bool> ready_{false};
    std::atomic<bool> videoStarted_{false};
};

namespace {

// Once SDL's video is up the window is all but certain: the game's first
// frames run while its context and the renderer are still being made, paced
// like frames on the screen, and are not drawn. The window then shows what the
// game reached (a window that fails after all leaves a run that has begun on
// the real clock). After each, the labels it shows are rasterised (the renderer
// allows that beside its start). True when a frame was stepped; `lastStep` is
// when the last began.
bool StepWhileOpening(engine::Engine& engine, const WindowRun& run, WindowOpening& opening,
                      std::chrono::steady_clock::time_point& lastStep) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kFrame = std::chrono::microseconds(1000000 / 60);
    bool stepped = false;
    while (!opening.Ready()) {
        if (!opening.VideoStarted()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const auto now = Clock::now();
        const double dt = stepped ? std::clamp(std::chrono::duration<double>(now - lastStep).count(), 0.0, kMaxFrameTime)
                                  : 1.0 / 60.0;
        lastStep = now;
        stepped = true;
        engine.Step(dt);
        if (engine.QuitRequested() || (run.shouldStop && run.shouldStop())) break;
        auto due = [&opening, &lastStep, kFrame] { return opening.Ready() || Clock::now() - lastStep >= kFrame; };
        // The labels this frame shows, so the first drawn frame only uploads them.
        opening.renderer.RasterizeLabels(engine.scene());
        if (run.betweenFramesAhead) run.betweenFramesAhead(due);
        while (!due()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return stepped;
}

}  // namespace

bool OpeningWindowSize(const WindowOpening* opening, int& width, int& height) {
    if (!opening) return false;
    width = opening->size().x;
    height = opening->size().y;
    return true;
}

std::shared_ptr<WindowOpening> StartOpeningWindow(int width, int height) {
    engine::GlWindow::PrepareProcess();  // the threads below are the first ones
    engine::GlWindowOptions options;
    if (width > 0 && height > 0) {
        options.width = width;
        options.height = height;
    }
    options.allowOffscreen = OffscreenRequested();
    options.vsync = true;
    return std::make_shared<WindowOpening>(options);
}

int RunInWindow(engine::Engine& engine, const WindowRun& run) {
    using Clock = std::chrono::steady_clock;
    const bool simulated = run.simulatedClock != nullptr;
    std::shared_ptr<WindowOpening> opening = simulated ? nullptr : run.opening;
    std::unique_ptr<engine::GlWindow> ownWindow;
    std::unique_ptr<engine::GlRenderer> ownRenderer;
    engine::GlWindow* windowPtr = nullptr;
    engine::GlRenderer* rendererPtr = nullptr;
    Clock::time_point lastStep{};
    bool steppedAhead = false;
    if (opening) {
        if (run.whileOpening) run.whileOpening([&opening] { return opening->Ready(); });
        steppedAhead = StepWhileOpening(engine, run, *opening, lastStep);
        if (!opening->Take()) {
            if (!opening->windowOpen()) engine::Log::Warning("No window: " + opening->error());
            else if (!opening->error().empty()) engine::Log::Error(opening->error());
            return kWindowUnavailable;
        }
        windowPtr = &opening->window;
        rendererPtr = &opening->renderer;
    } else {
        ownWindow = std::make_unique<engine::GlWindow>();
        engine::GlWindowOptions options;
        if (run.width > 0 && run.height > 0) {
            options.width = run.width;
            options.height = run.height;
        }
        options.allowOffscreen = simulated || OffscreenRequested();
        options.vsync = !simulated;
        if (!ownWindow->Open(options)) {
            engine::Log::Warning("No window: " + ownWindow->error());
            return kWindowUnavailable;
        }
        ownRenderer = std::make_unique<engine::GlRenderer>();
        if (!ownRenderer->Initialize()) return kWindowUnavailable;
        windowPtr = ownWindow.get();
        rendererPtr = ownRenderer.get();
    }
    engine::GlWindow& window = *windowPtr;
    engine::GlRenderer& renderer = *rendererPtr;
    engine::Log::Info("Window open: " + window.contextVersion() + ", video driver " + window.videoDriver() +
                      (window.videoDriver() == "x11" ? (window.egl() ? " (EGL)" : " (GLX)") : ""));
    if (run.onWindowOpen && !simulated) {
        const engine::GlWindow::Display display = window.display();
        run.onWindowOpen(display.width, display.height, display.dpi);
    }
    renderer.SetSpriteLookup([](const std::string& name) -> const engine::Texture* { return GameSprites::FindTexture(name); });
    // A simulated run draws only the frames it keeps (the pictures come out the same: the
    // renderer holds no state from frame to frame that the game reads back).
    bool drawn = false;
    engine.SetRenderHook([&](engine::Scene& scene) {
        if (!simulated) drawn = renderer.Render(scene, window.drawableWidth(), window.drawableHeight());
    });
    std::unique_ptr<StateShots> shots;
    engine::DrawList drawList;  // what the UI pass drew in a frame a screenshot may keep
    if (!run.screenshotDir.empty())
        shots = std::make_unique<StateShots>(
            run.screenshotDir,
            [](int w, int h) { return engine::Screenshot::ReadPixels(0, 0, w, h); },
            [](const std::string& path, const std::vector<std::uint8_t>& rgba, int w, int h) {
                return engine::Screenshot::WritePng(path, rgba, w, h);
            },
            [&drawList] { return &drawList; });
    // A live window draws inside the step, before anyone knows whether the frame is kept,
    // so with screenshots it lists every frame; a simulated run lists the frames it keeps.
    renderer.RecordDrawList(shots && !simulated ? &drawList : nullptr);
    // A live window leaves an unchanged frame undrawn and unswapped: the
    // picture on screen is already right (a still screen costs next to nothing).
    // Screenshots of every screen read each frame back, so they keep drawing.
    renderer.SetSkipUnchangedFrames(!simulated && !shots);

    const int refreshRate = window.refreshRate();
    int result = kWindowRunDone;
    auto last = steppedAhead ? lastStep : Clock::now();
    bool first = !steppedAhead;
    // A run that reached its end ahead of the window shows that last frame, not one more.
    const bool endedAhead = steppedAhead && (engine.QuitRequested() || (run.shouldStop && run.shouldStop()));
    bool presentedOnce = false, menuShown = false, started = false;
    Clock::time_point firstPresented{};
    for (;;) {
        const auto frameStart = Clock::now();
        double dt = run.fixedDt;
        if (simulated) {
            // Nobody plays a simulated run: the window's events would only pause or poke it.
            window.DiscardEvents();
            window.UpdateScreenSize();
            run.simulatedClock->Advance(dt);
        } else {
            window.PumpEvents(engine);
            if (window.TakeExposed()) renderer.ForceNextFrame();
            dt = first ? 1.0 / 60.0 : std::chrono::duration<double>(frameStart - last).count();
            dt = std::clamp(dt, 0.0, kMaxFrameTime);
        }
        last = frameStart;
        first = false;
        drawn = false;
        if (!endedAhead) engine.Step(dt);
        const bool stop = endedAhead || engine.QuitRequested() || (run.shouldStop && run.shouldStop());
        const bool keep = stop || (shots && shots->NeedsFrame(engine.scene()));
        if (simulated) {
            if (!keep) continue;
            if (shots) renderer.RecordDrawList(&drawList);
            renderer.Render(engine.scene(), window.drawableWidth(), window.drawableHeight());
            renderer.RecordDrawList(nullptr);
        } else if (!drawn) {
            if (!keep) {
                PaceFrame(frameStart, refreshRate);
                continue;
            }
            // The back buffer is about to be read: draw this frame after all.
            renderer.ForceNextFrame();
            renderer.Render(engine.scene(), window.drawableWidth(), window.drawableHeight());
        }
        // The back buffer still holds this frame until the swap.
        if (shots) {
            if (stop)
                shots->Finish(engine.scene(), window.drawableWidth(), window.drawableHeight());
            else
                shots->AfterFrame(engine.scene(), window.drawableWidth(), window.drawableHeight());
        }
        if (stop && !run.screenshotPath.empty() &&
            !engine::Screenshot::WritePng(run.screenshotPath, window.drawableWidth(), window.drawableHeight()))
            result = kWindowScreenshotFailed;
        window.SwapBuffers();
        if (!simulated) {
            if (!presentedOnce) {
                presentedOnce = true;
                engine::Log::Info("First frame presented " + WholeMilliseconds(MillisecondsSinceLaunch()) +
                                  " ms after launch");
                firstPresented = Clock::now();
            }
            if (!menuShown && run.showsMenu && run.showsMenu()) {
                menuShown = true;
                engine::Log::Info("Menu shown " + WholeMilliseconds(MillisecondsSinceLaunch()) + " ms after launch");
            }
            if (!started && (menuShown || Clock::now() - firstPresented >= kStartedAfterAtMost)) {
                started = true;
                if (run.onceStarted) run.onceStarted();
            }
        }
        if (stop) break;
        if (simulated) continue;
        PaceFrame(frameStart, refreshRate);
    }
    if (shots) {
        engine::Log::Info("Screenshots: " + std::to_string(shots->written()) + " written to " + run.screenshotDir);
        if (shots->failed() > 0) result = kWindowScreenshotFailed;
    }
    renderer.RecordDrawList(nullptr);
    engine.SetRenderHook({});
    return result;
}

#else

std::shared_ptr<WindowOpening> StartOpeningWindow(int, int) { return nullptr; }

bool OpeningWindowSize(const WindowOpening*, int&, int&) { return false; }

int RunInWindow(engine::Engine&, const WindowRun&) {
    engine::Log::Warning("No window: this build has no OpenGL front end");
    return kWindowUnavailable;
}

#endif

int RunWindowed(engine::Engine& engine, const std::function<bool()>& shouldStop, const std::string& screenshotPath) {
    WindowRun run;
    run.shouldStop = shouldStop;
    run.screenshotPath = screenshotPath;
    return RunInWindow(engine, run);
}

}  // namespace burl
