#include "app/WindowRunner.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#ifdef BURL_HAVE_GL
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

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

}  // namespace

int RunInWindow(engine::Engine& engine, const WindowRun& run) {
    using Clock = std::chrono::steady_clock;
    const bool simulated = run.simulatedClock != nullptr;
    engine::GlWindow window;
    engine::GlWindowOptions options;
    options.allowOffscreen = simulated || OffscreenRequested();
    options.vsync = !simulated;
    if (!window.Open(options)) {
        engine::Log::Warning("No window: " + window.error());
        return kWindowUnavailable;
    }
    engine::GlRenderer renderer;
    if (!renderer.Initialize()) return kWindowUnavailable;
    engine::Log::Info("Window open: " + window.contextVersion() + ", video driver " + window.videoDriver());
    renderer.SetSpriteLookup([](const std::string& name) -> const engine::Texture* { return GameSprites::FindTexture(name); });
    // A simulated run draws only the frames it keeps (the pictures come out the same: the
    // renderer holds no state from frame to frame that the game reads back).
    bool drawn = false;
    engine.SetRenderHook([&](engine::Scene& scene) {
        if (!simulated) drawn = renderer.Render(scene, window.drawableWidth(), window.drawableHeight());
    });
    std::unique_ptr<StateShots> shots;
    if (!run.screenshotDir.empty())
        shots = std::make_unique<StateShots>(
            run.screenshotDir,
            [](int w, int h) { return engine::Screenshot::ReadPixels(0, 0, w, h); },
            [](const std::string& path, const std::vector<std::uint8_t>& rgba, int w, int h) {
                return engine::Screenshot::WritePng(path, rgba, w, h);
            });
    // A live window leaves an unchanged frame undrawn and unswapped: the
    // picture on screen is already right (a still screen costs next to nothing).
    // Screenshots of every screen read each frame back, so they keep drawing.
    renderer.SetSkipUnchangedFrames(!simulated && !shots);

    const int refreshRate = window.refreshRate();
    int result = kWindowRunDone;
    auto last = Clock::now();
    bool first = true;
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
        engine.Step(dt);
        const bool stop = engine.QuitRequested() || (run.shouldStop && run.shouldStop());
        const bool keep = stop || (shots && shots->NeedsFrame(engine.scene()));
        if (simulated) {
            if (!keep) continue;
            renderer.Render(engine.scene(), window.drawableWidth(), window.drawableHeight());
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
        if (stop) break;
        if (simulated) continue;
        PaceFrame(frameStart, refreshRate);
    }
    if (shots) {
        engine::Log::Info("Screenshots: " + std::to_string(shots->written()) + " written to " + run.screenshotDir);
        if (shots->failed() > 0) result = kWindowScreenshotFailed;
    }
    engine.SetRenderHook({});
    return result;
}

#else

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
