#pragma once
// The desktop window: SDL2 video, an OpenGL ES 3.0 context (or the closest
// context the driver gives when 3.0 is refused), vsync, and the event pump
// that turns SDL events into engine input and lifecycle calls:
//   - the left mouse button is finger 0 (press, move while held, release);
//     moving without a button only moves the pointer;
//   - touch-screen fingers get ids from 1 up, reused once lifted;
//   - positions become screen pixels from the bottom-left, in the engine's
//     Screen size, which follows the drawable size of the window;
//   - keys the game reads become KeyCode presses (auto-repeat dropped);
//   - closing the window asks the engine to quit;
//   - losing focus or being minimised pauses the engine (touches held at that
//     moment are cancelled); getting both back resumes it.
#include <functional>
#include <string>

#include "platform/input/FingerIds.h"
#include "platform/input/KeyCode.h"
#include "platform/math/MathTypes.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class Engine;

struct GlWindowOptions {
    std::string title = "Burl";
    int width = 540;   // window size in screen coordinates: half a 1080 x 1920 phone
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    // SDL's offscreen driver draws without any display. Tests welcome it; a
    // player would only get an invisible window, so the game turns it down.
    bool allowOffscreen = true;
    // False leaves engine::Screen alone until UpdateScreenSize is called: a window
    // opened on another thread while the game loads must not move what the game reads.
    bool setScreenSize = true;
    // Called on the opening thread as soon as SDL's video runs on a display the
    // options accept, before the window and its context exist (may be empty).
    std::function<void()> videoStarted;
};

class GlWindow {
public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // False (with the reason in error()) when there is no display or no GL context.
    // On X11 the context comes through EGL, or through GLX where EGL cannot give one
    // (SDL_VIDEO_X11_FORCE_EGL in the environment decides instead when it is set).
    bool Open(const GlWindowOptions& options = {});
    // Settings of the process the window's libraries read while they start; call
    // once on the main thread before any other thread exists (it may set variables
    // of the environment). Without a session bus nothing the window could use over
    // D-Bus (input methods, screen-saver inhibition) is there, so libdbus is told
    // not to launch a bus of its own for it.
    static void PrepareProcess();
    void Close();
    bool isOpen() const { return context_ != nullptr; }
    // The GL context is current on one thread at a time: a thread that opened the
    // window lets go of it, and the thread that draws from then on takes it.
    void ReleaseContext();
    bool MakeContextCurrent();  // false with the reason in error()
    const std::string& error() const { return error_; }

    // Handles every pending event. Also keeps Screen at the drawable size.
    void PumpEvents(Engine& engine);
    // Drops every pending event unread (a run nobody plays: input would only poke it).
    void DiscardEvents();
    // One event, as PumpEvents would (tests feed synthetic ones).
    void HandleEvent(const SDL_Event& event, Engine& engine);
    void SwapBuffers();
    // Whether the window was uncovered or redrawn by the system since the last
    // call (what it showed may be gone, so the next frame must draw).
    bool TakeExposed() {
        const bool was = exposed_;
        exposed_ = false;
        return was;
    }

    int drawableWidth() const;
    int drawableHeight() const;
    // Copies the drawable size into engine::Screen.
    void UpdateScreenSize();

    // "OpenGL ES 3.2 Mesa ..." and the SDL video driver in use ("x11", "offscreen", ...).
    const std::string& contextVersion() const { return contextVersion_; }
    const std::string& videoDriver() const { return videoDriver_; }
    // Whether the context came through EGL (on X11: GLX otherwise).
    bool egl() const { return egl_; }
    bool vsync() const { return vsync_; }
    // Refresh rate of the display the window is on, in hertz; 60 when the
    // display does not say.
    int refreshRate() const;
    // The display the window is on: its desktop size in pixels and its
    // diagonal density (0 when the display does not say).
    struct Display {
        int width = 0, height = 0;
        float dpi = 0.0f;
    };
    Display display() const;

    // KeyCode for an SDL key code; KeyCode::None for keys the game does not read.
    static KeyCode TranslateKey(int sdlKeycode);
    // A point in window coordinates (origin top-left) in screen pixels (origin bottom-left).
    Vec2 WindowToScreen(float x, float y) const;

private:
    void SetFocus(bool focused, Engine& engine);
    void SetMinimised(bool minimised, Engine& engine);
    void UpdatePause(Engine& engine);
    bool OpenWith(const GlWindowOptions& options, bool egl);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoInitialised_ = false;
    bool vsync_ = false;
    bool focused_ = true;
    bool minimised_ = false;
    bool mouseHeld_ = false;
    bool exposed_ = false;
    FingerIds fingers_;  // SDL finger ids
    std::string error_;
    std::string contextVersion_;
    std::string videoDriver_;
    bool egl_ = false;
};

}  // namespace engine
