#pragma once
// Runs the engine in a desktop window: SDL2 + OpenGL ES, real frame times.
#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace burl {

// What RunWindowed returns.
inline constexpr int kWindowRunDone = 0;
inline constexpr int kWindowUnavailable = 1;       // no window or no GL: nothing was stepped, run headless instead
inline constexpr int kWindowScreenshotFailed = 2;  // the run went through but the picture was not written

// Opens the window (540 x 960, resizable), draws every frame of `engine` into
// it and steps the engine with the measured frame time (at most 0.1 s, so a
// stall does not fling things across the screen) until the engine is asked to
// quit (window closed) or `shouldStop` (may be empty) returns true after a
// frame. With a screenshot path, the last frame is also written there as a PNG.
// The render hook is removed again before returning.
//
// SDL's display-less "offscreen" driver counts as no window unless it is asked
// for by name in SDL_VIDEODRIVER. The engine should run on a system clock.
int RunWindowed(engine::Engine& engine, const std::function<bool()>& shouldStop,
                const std::string& screenshotPath = {});

}  // namespace burl
