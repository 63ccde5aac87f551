#include "app/WindowRunner.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#ifdef BURL_HAVE_GL
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>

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

}  // namespace

int RunWindowed(engine::Engine& engine, const std::function<bool()>& shouldStop, const std::string& screenshotPath) {
    using Clock = std::chrono::steady_clock;
    engine::GlWindow window;
    engine::GlWindowOptions options;
    options.allowOffscreen = OffscreenRequested();
    if (!window.Open(options)) {
        engine::Log::Warning("No window: " + window.error());
        return kWindowUnavailable;
    }
    engine::GlRenderer renderer;
    if (!renderer.Initialize()) return kWindowUnavailable;
    engine::Log::Info("Window open: " + window.contextVersion() + ", video driver " + window.videoDriver());
    renderer.SetSpriteLookup([](const std::string& name) -> const engine::Texture* { return GameSprites::Find(name); });
    engine.SetRenderHook([&](engine::Scene& scene) {
        renderer.Render(scene, window.drawableWidth(), window.drawableHeight());
    });

    const int refreshRate = window.refreshRate();
    int result = kWindowRunDone;
    auto last = Clock::now();
    bool first = true;
    for (;;) {
        const auto frameStart = Clock::now();
        window.PumpEvents(engine);
        double dt = first ? 1.0 / 60.0 : std::chrono::duration<double>(frameStart - last).count();
        dt = std::clamp(dt, 0.0, kMaxFrameTime);
        last = frameStart;
        first = false;
        engine.Step(dt);
        const bool stop = engine.QuitRequested() || (shouldStop && shouldStop());
        // The back buffer still holds this frame until the swap.
        if (stop && !screenshotPath.empty() &&
            !engine::Screenshot::WritePng(screenshotPath, window.drawableWidth(), window.drawableHeight()))
            result = kWindowScreenshotFailed;
        window.SwapBuffers();
        if (stop) break;
        // Vsync paces the loop where it works; this cap covers drivers where it
        // does nothing. A frame rate the game asks for above the display's
        // refresh rate (its "uncapped") would only draw frames nobody sees.
        const int target = engine::Time::targetFrameRate();
        const int fps = target > 0 ? std::min(target, refreshRate) : refreshRate;
        const double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
        const double wait = 1.0 / fps - spent;
        if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    engine.SetRenderHook({});
    return result;
}

#else

int RunWindowed(engine::Engine&, const std::function<bool()>&, const std::string&) {
    engine::Log::Warning("No window: this build has no OpenGL front end");
    return kWindowUnavailable;
}

#endif

}  // namespace burl
