#pragma once
// Runs the engine in a desktop window: SDL2 + OpenGL ES, real frame times.
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Engine;
class ManualClock;
}  // namespace engine

namespace burl {

// What RunWindowed returns.
inline constexpr int kWindowRunDone = 0;
inline constexpr int kWindowUnavailable = 1;       // no window or no GL: nothing was stepped, run headless instead
inline constexpr int kWindowScreenshotFailed = 2;  // the run went through but a picture was not written

// A window being opened on a thread of its own (see StartOpeningWindow).
class WindowOpening;

// Starts opening the game's window on another thread: SDL's video, the X
// connection, the GL driver and context and the renderer's programs take
// longer than the whole of the game's loading, so the two overlap. Nothing else
// may touch SDL video until RunInWindow has taken the window over. Null in a
// build without a window.
// Sides of 0 keep the default size (540 x 960).
std::shared_ptr<WindowOpening> StartOpeningWindow(int width = 0, int height = 0);
// The size the window being opened asks for, in screen coordinates: the drawable
// size it will have unless the display scales it, so what the game should load
// at (layouts and text then need no second pass when the window arrives).
// False when there is no window on its way.
bool OpeningWindowSize(const WindowOpening* opening, int& width, int& height);

struct WindowRun {
    std::function<bool()> shouldStop;  // may be empty
    std::string screenshotPath;        // the last frame as a PNG
    std::string screenshotDir;         // a PNG per screen the run passes through (see StateShots)
    // Set for a simulated run (no player): fixed frames on this clock, drawn as
    // fast as the driver goes, window events ignored, SDL's offscreen driver welcome.
    engine::ManualClock* simulatedClock = nullptr;
    double fixedDt = 1.0 / 60.0;  // seconds, simulated runs only
    // The size of a window RunInWindow opens itself, in screen coordinates; 0: 540 x 960.
    int width = 0;
    int height = 0;
    // A window already on its way (live runs only); empty: RunInWindow opens one.
    std::shared_ptr<WindowOpening> opening;
    // Runs once on the calling thread while `opening` finishes, before the
    // first frame (may be empty); it should stop early once windowReady() says
    // the window is waiting for it.
    std::function<void(const std::function<bool()>& windowReady)> whileOpening;
    // Once SDL's video is up the game's first frames run ahead of the window
    // (not drawn); this runs after each of them (may be empty) and should stop
    // once stop() says the window or the next frame is waiting. Neither it nor
    // those frames may touch SDL.
    std::function<void(const std::function<bool()>& stop)> betweenFramesAhead;
    // Runs once (live runs only; may be empty) right after the first frame that
    // shows the menu, or half a second after the first frame when the menu has
    // not shown by then: what the first screens need not wait for (the sound
    // card, the network), kept from delaying them.
    std::function<void()> onceStarted;
    // True once the menu shows (the loading overlay going); the first frame
    // presented with it is logged with its time since launch, as is the very
    // first frame. May be empty.
    std::function<bool()> showsMenu;
    // Runs once when the window is there (live runs only; may be empty), on
    // the calling thread: the display it is on, in pixels, and its density
    // (0 when unknown).
    std::function<void(int displayWidth, int displayHeight, float dpi)> onWindowOpen;
};

// Opens the window (540 x 960 unless `run` asks otherwise, resizable), draws every frame of `engine` into
// it and steps the engine with the measured frame time (at most 0.1 s, so a
// stall does not fling things across the screen) until the engine is asked to
// quit (window closed) or `shouldStop` returns true after a frame. The render
// hook is removed again before returning.
//
// SDL's display-less "offscreen" driver counts as no window unless it is asked
// for by name in SDL_VIDEODRIVER or the run is simulated. The engine should run
// on a system clock unless the run is simulated.
int RunInWindow(engine::Engine& engine, const WindowRun& run);
int RunWindowed(engine::Engine& engine, const std::function<bool()>& shouldStop,
                const std::string& screenshotPath = {});

}  // namespace burl
