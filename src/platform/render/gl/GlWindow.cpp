/*
 * Opens an SDL window with a GL context and feeds its events to the engine. Open makes up to two
 * attempts through OpenWith, which starts SDL video, creates the window, then tries several kinds
 * of context, undoing everything through Close on failure. Afterwards PumpEvents passes each event
 * to HandleEvent, which queues input in screen coordinates, requests quitting or updates the focus
 * and minimised flags. Those two flags together decide whether the engine is paused. Pausing also
 * forgets held buttons and fingers, so releases that arrive later find nothing to release.
 */
#include "platform/render/gl/GlWindow.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"

namespace engine {
namespace {

// Makes one attempt and returns null when the driver refuses. A profile of 0 asks for no profile
// or version and ignores major and minor.
SDL_GLContext TryContext(SDL_Window* window, int profile, int major, int minor) {
    // Attributes are global to SDL, so without the reset a refused attempt's profile and version
    // would carry over into the next one.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    if (profile) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    }
    return SDL_GL_CreateContext(window);
}

}  // namespace

GlWindow::~GlWindow() { Close(); }

void GlWindow::PrepareProcess() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    // libdbus finds a bus without the variable in the user's runtime folder.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        // The error_code overload does not throw; a folder that cannot be examined counts as
        // having no bus.
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec)) return;
    }
    // Otherwise it would start a bus of its own (a process and tens of
    // milliseconds on the way to the first frame) that nobody else knows of.
    // An address of no known kind makes the connection fail at once.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

bool GlWindow::Open(const GlWindowOptions& options) {
    // EGL gives the window and its context sooner than GLX on X11 (with Mesa
    // about a fifth of the window's start); a driver without EGL still gets GLX.
    const bool chosen = std::getenv(SDL_HINT_VIDEO_X11_FORCE_EGL) != nullptr;
    // With the variable set in the environment, a second attempt would end up with the same
    // choice, so there is only one.
    if (OpenWith(options, !chosen)) return true;
    // Only an X11 window that could not be had through EGL tries again through GLX.
    if (chosen || videoDriver_ != "x11") return false;
    // OpenWith clears error_ when it starts, so the first reason is copied to be reported beside
    // the second.
    const std::string eglError = error_;
    if (OpenWith(options, false)) return true;
    error_ += " (through EGL: " + eglError + ")";
    return false;
}

// One complete attempt. It closes whatever was open before, and on failure leaves the reason in
// error_ and the driver's name in videoDriver_, which Open reads to decide on a retry.
bool GlWindow::OpenWith(const GlWindowOptions& options, bool preferEgl) {
    Close();
    error_.clear();
    videoDriver_.clear();
    egl_ = false;
    // Read when the window is made; the environment's setting outranks this one.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, preferEgl ? "1" : "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");  // the first click into the window counts
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");        // fingers arrive once, as fingers
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("no display: ") + SDL_GetError();
        return false;
    }
    // Set as soon as video runs, so that every Close below this point also shuts the subsystem
    // down.
    videoInitialised_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    videoDriver_ = driver ? driver : "";
    if (!options.allowOffscreen && (videoDriver_ == "offscreen" || videoDriver_ == "dummy")) {
        // The message is built before Close, while the reason is at hand; the later failures
        // likewise read SDL_GetError before cleaning up can replace it.
        error_ = "no display (only the " + videoDriver_ + " video driver is available)";
        Close();
        return false;
    }
    if (options.videoStarted) options.videoStarted();

    // The context attributes must be set before the window exists on some drivers.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    // ES 3.0 first; otherwise whatever the driver offers by default, then a 3.3 core
    // context. Desktop contexts of Mesa still compile the ES 3.00 shaders.
    context_ = TryContext(window_, SDL_GL_CONTEXT_PROFILE_ES, 3, 0);
    if (!context_) context_ = TryContext(window_, 0, 0, 0);
    if (!context_) context_ = TryContext(window_, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3);
    if (!context_) {
        error_ = std::string("no OpenGL context: ") + SDL_GetError();
        Close();
        return false;
    }
    // glGetString below needs a current context; without one it gives null, which is shown as
    // "unknown".
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    contextVersion_ = std::string(version ? version : "unknown") + " (" + (renderer ? renderer : "unknown") + ")";
    // On X11 the hint is read back instead of trusting preferEgl, because a value in the
    // environment overrules the one set above.
    egl_ = videoDriver_ == "x11" ? SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE) == SDL_TRUE
                                 : videoDriver_ == "wayland" || videoDriver_ == "offscreen" || videoDriver_ == "kmsdrm";
    // True only when vsync was asked for and the driver accepted the swap interval.
    vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    // A reopened window starts as focused with nothing held, whatever state the previous one ended
    // in.
    focused_ = true;
    minimised_ = false;
    mouseHeld_ = false;
    fingers_.Clear();
    if (options.setScreenSize) UpdateScreenSize();
    return true;
}

// Detaches the context from the calling thread without destroying it, so another thread can take
// it with MakeContextCurrent.
void GlWindow::ReleaseContext() {
    if (window_) SDL_GL_MakeCurrent(window_, nullptr);
}

bool GlWindow::MakeContextCurrent() {
    if (!window_ || !context_) {
        error_ = "no window is open";
        return false;
    }
    if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    return true;
}

// Goes backwards through the order of creation: context, window, video. Each step is guarded and
// resets its member, so repeated calls and half-finished openings are fine. error_ and
// videoDriver_ survive for the caller to read.
void GlWindow::Close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoInitialised_ = false;
}

// 0 without a window. On high-density displays this can be larger than the window size the events
// are measured in.
int GlWindow::drawableWidth() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GlWindow::drawableHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void GlWindow::UpdateScreenSize() {
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // SetSize is called only on a real change, as this runs at every pump and again on size
    // events.
    if (w != Screen::width() || h != Screen::height()) Screen::SetSize(w, h);
}

// Scales from window units to the engine's screen size and flips y. With a 540 x 960 window on a
// 1080 x 1920 screen the factor is 2, so the top-left pixel (0, 0) becomes (1, 1919).
Vec2 GlWindow::WindowToScreen(float x, float y) const {
    int ww = 1, wh = 1;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    // Keeps the divisions below from dividing by zero when the window reports no size.
    if (ww < 1) ww = 1;
    if (wh < 1) wh = 1;
    const float sx = static_cast<float>(Screen::width()) / static_cast<float>(ww);
    const float sy = static_cast<float>(Screen::height()) / static_cast<float>(wh);
    // Window pixels count from the top; a pixel's centre is half a pixel in.
    return {(x + 0.5f) * sx, static_cast<float>(Screen::height()) - (y + 0.5f) * sy};
}

int GlWindow::refreshRate() const {
    constexpr int kUnknownRate = 60;
    SDL_DisplayMode mode;
    // SDL reports a rate of 0 when it is unspecified, which is treated like a failed query.
    if (!window_ || SDL_GetWindowDisplayMode(window_, &mode) != 0 || mode.refresh_rate <= 0) return kUnknownRate;
    return mode.refresh_rate;
}

// Fields that cannot be determined keep their zeros, so a caller must be ready for a size or
// density of 0.
GlWindow::Display GlWindow::display() const {
    Display d;
    if (!window_) return d;
    const int index = SDL_GetWindowDisplayIndex(window_);
    if (index < 0) return d;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(index, &mode) == 0) {
        d.width = mode.w;
        // The desktop mode is preferred; the display's bounds stand in when it cannot be read.
        d.height = mode.h;
    } else if (SDL_Rect bounds; SDL_GetDisplayBounds(index, &bounds) == 0) {
        d.width = bounds.w;
        d.height = bounds.h;
    }
    float diagonal = 0.0f;
    // The limits keep zero, negative, infinite and absurdly large densities out, leaving dpi at 0.
    if (SDL_GetDisplayDPI(index, &diagonal, nullptr, nullptr) == 0 && diagonal > 0.0f && diagonal < 10000.0f)
        d.dpi = diagonal;
    return d;
}

void GlWindow::SwapBuffers() {
    if (window_) SDL_GL_SwapWindow(window_);
}

// Letters and digits are mapped by offset, so KeyCode must keep A to Z and Alpha0 to Alpha9
// consecutive: SDLK_c is 2 past SDLK_a and becomes A + 2. Keypad digits lie outside these ranges
// and give None.
KeyCode GlWindow::TranslateKey(int key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back button
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_F1: return KeyCode::F1;
        default: return KeyCode::None;
    }
}

// Acts only when the combined state differs from the engine's. If a window is minimised and then
// loses focus, the second event changes nothing, and restoring it does not resume the engine until
// focus is back too.
void GlWindow::UpdatePause(Engine& engine) {
    const bool paused = !focused_ || minimised_;
    if (paused == engine.IsPaused()) return;
    if (paused) {
        // Touches are cancelled before the engine pauses, and the local records go with them: the
        // matching releases may never arrive, or arrive while paused.
        Input::CancelAllTouches();
        mouseHeld_ = false;
        fingers_.Clear();
    }
    engine.SetPaused(paused);
}

void GlWindow::SetFocus(bool focused, Engine& engine) {
    focused_ = focused;
    UpdatePause(engine);
}

void GlWindow::SetMinimised(bool minimised, Engine& engine) {
    minimised_ = minimised;
    UpdatePause(engine);
}

void GlWindow::PumpEvents(Engine& engine) {
    // Done before the events are read, so that their positions are scaled to the current drawable
    // size.
    UpdateScreenSize();
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event, engine);
}

void GlWindow::DiscardEvents() {
    // Flushing removes only what is already queued, so the system's waiting events are gathered
    // first. Requests to quit are dropped as well.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// Touches no GL state itself; drawing is only requested, through exposed_, which stays set until
// TakeExposed reads it.
void GlWindow::HandleEvent(const SDL_Event& event, Engine& engine) {
    switch (event.type) {
        case SDL_QUIT:
            engine.RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: engine.RequestQuit(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: SetFocus(false, engine); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocus(true, engine); break;
                case SDL_WINDOWEVENT_MINIMIZED: SetMinimised(true, engine); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    // Clears only the minimised half of the pause; focus comes with an event of
                    // its own.
                    SetMinimised(false, engine);
                    exposed_ = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN: exposed_ = true; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateScreenSize();
                    exposed_ = true;
                    break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes up from touches are skipped, or one tap would press as
            // both finger 0 and a touch finger.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            // A press while paused is dropped and mouseHeld_ stays false, so its release is
            // ignored below.
            if (engine.IsPaused()) break;
            Input::QueuePress(WindowToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)), 0);
            mouseHeld_ = true;
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            // Queued whether or not the button is down, which lets the pointer move without a
            // press.
            Input::QueueMove(WindowToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)), 0);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            // The press was dropped or already cancelled by a pause, so a release would have no
            // partner.
            if (!mouseHeld_) break;
            Input::QueueRelease(WindowToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)), 0);
            mouseHeld_ = false;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The mirror case of the mouse check: touches SDL derives from the mouse are already
            // handled as finger 0.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            if (engine.IsPaused()) break;
            // Finger positions are fractions of the window from its top left. On a 1080 x 1920
            // screen (0.25, 0.25) becomes (270, 1440).
            const Vec2 p(event.tfinger.x * static_cast<float>(Screen::width()),
                         (1.0f - event.tfinger.y) * static_cast<float>(Screen::height()));
            const long long key = static_cast<long long>(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                // Only a finger going down may claim an id. Moves and lifts pass false and are
                // ignored when the id is negative, as for a finger that went down before a pause
                // cleared the records.
                Input::QueuePress(p, fingers_.For(key, true));
            } else if (event.type == SDL_FINGERMOTION) {
                int id = fingers_.For(key, false);
                if (id >= 0) Input::QueueMove(p, id);
            } else {
                int id = fingers_.For(key, false);
                if (id >= 0) Input::QueueRelease(p, id);
                // Lifted after the release is queued, because the id has to be looked up while the
                // finger still holds it.
                fingers_.Lift(key);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key makes the system send further key-downs; only the first one counts as
            // a press.
            if (event.key.repeat) break;
            KeyCode k = TranslateKey(event.key.keysym.sym);
            // Keys without a KeyCode stop here. Unlike presses and touches, the others are queued
            // even while the engine is paused.
            if (k == KeyCode::None) break;
            if (event.type == SDL_KEYDOWN)
                Input::QueueKeyDown(k);
            else
                Input::QueueKeyUp(k);
            break;
        }
        default:
            break;
    }
}

}  // namespace engine
