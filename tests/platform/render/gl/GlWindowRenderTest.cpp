/*
 * Drives the SDL window code with events handed straight to the window's HandleEvent, then checks
 * what reaches Input and the engine's pause and quit flags. The input tests share one rhythm: send
 * events, run Frame, and read the static Input state before the next Frame moves the phases on.
 * Two tests at the end use no fixture and instead change environment variables, since these decide
 * how a context is opened and whether a session bus may be launched. That environment belongs to
 * the whole process, so both tests clean it up afterwards.
 */
#ifdef BURL_HAVE_GL
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GlFixture.h"
#include "support/TempDir.h"
#include "platform/input/Input.h"

namespace gltest {
namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;

class GlWindowRenderTest : public GlFixture {
protected:
    // The engine goes along with the event because a window event acts on it directly: pausing and
    // quitting are read back from e, not from Input.
    void Send(const SDL_Event& event) { window().HandleEvent(event, *e); }
    // Coordinates are window units counted from the top left. Motion and button events keep them
    // in different members of the SDL_Event union, hence the branch.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event ev{};
        ev.type = type;
        if (type == SDL_MOUSEMOTION) {
            ev.motion.x = x;
            ev.motion.y = y;
        } else {
            ev.button.button = SDL_BUTTON_LEFT;
            ev.button.x = x;
            ev.button.y = y;
        }
        Send(ev);
    }
    // x and y are fractions of the window from 0 to 1, with y counted from the top. The touch
    // device is the same for all fingers, so only the finger id tells them apart.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event ev{};
        ev.type = type;
        ev.tfinger.touchId = 1;
        ev.tfinger.fingerId = id;
        ev.tfinger.x = x;
        ev.tfinger.y = y;
        Send(ev);
    }
    void Key(Uint32 type, SDL_Keycode key, int repeat = 0) {
        SDL_Event ev{};
        ev.type = type;
        ev.key.keysym.sym = key;
        ev.key.repeat = static_cast<Uint8>(repeat);
        Send(ev);
    }
    void WindowEvent(SDL_WindowEventID id) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = static_cast<Uint8>(id);
        Send(ev);
    }
};

TEST_F(GlWindowRenderTest, MouseIsFingerZeroInScreenPixelsFromTheBottom) {
    // The half added below is the pixel's centre, and y is flipped. With a window as large as the
    // screen, (100, 200) would become (100.5, H - 200.5).
    const Vec2 expected = window().WindowToScreen(100, 200);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &ww, &wh);
    EXPECT_NEAR(expected.x, 100.5f * W / ww, 1e-3f);
    EXPECT_NEAR(expected.y, H - 200.5f * H / wh, 1e-3f);

    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    Frame();
    // An ASSERT, so that GetTouch(0) is not reached when there is no touch.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_NEAR(Input::GetTouch(0).position.x, expected.x, 1e-3f);
    EXPECT_NEAR(Input::GetTouch(0).position.y, expected.y, 1e-3f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    Mouse(SDL_MOUSEMOTION, 130, 200);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The move is 130 - 100 = 30 window units; the half pixel cancels out, leaving only the scale
    // to screen pixels.
    EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, 30.0f * W / ww, 1e-3f);

    Mouse(SDL_MOUSEBUTTONUP, 130, 200);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    // A release without a press (the press landed outside the window) is not a touch.
    Mouse(SDL_MOUSEBUTTONUP, 10, 10);
    Frame();
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(GlWindowRenderTest, TouchFingersGetSmallIdsFromOneAndReuseThem) {
    // SDL's ids are arbitrary numbers: 77 becomes finger 1 and 99 finger 2, as 0 is the mouse's. A
    // y of 0.75 from the top is 0.25 * H from the bottom.
    Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f);
    Finger(SDL_FINGERDOWN, 99, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    const engine::Touch* first = Input::FindTouch(1);
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->position.x, 0.25f * W, 1e-3f);
    EXPECT_NEAR(first->position.y, 0.25f * H, 1e-3f) << "SDL counts from the top";
    ASSERT_NE(Input::FindTouch(2), nullptr);

    // The lift gets a frame of its own before the next finger lands, so 55 can take over id 1
    // while 99 keeps id 2 and its touch goes on undisturbed.
    Finger(SDL_FINGERUP, 77, 0.25f, 0.75f);
    Frame();
    Finger(SDL_FINGERDOWN, 55, 0.1f, 0.1f);
    Frame();
    const engine::Touch* reused = Input::FindTouch(1);
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(reused->phase, TouchPhase::Began);
    EXPECT_NEAR(reused->position.x, 0.1f * W, 1e-3f);
    EXPECT_EQ(Input::FindTouch(2)->phase, TouchPhase::Stationary);
}

TEST_F(GlWindowRenderTest, KeysTheGameReadsArriveWithoutAutoRepeat) {
    EXPECT_EQ(engine::GlWindow::TranslateKey(SDLK_a), KeyCode::A);
    EXPECT_EQ(engine::GlWindow::TranslateKey(SDLK_z), KeyCode::Z);
    EXPECT_EQ(engine::GlWindow::TranslateKey(SDLK_0), KeyCode::Alpha0);
    EXPECT_EQ(engine::GlWindow::TranslateKey(SDLK_9), KeyCode::Alpha9);
    EXPECT_EQ(engine::GlWindow::TranslateKey(SDLK_F1), KeyCode::F1);  // the debug console's key
    EXPECT_EQ(engine::GlWindow::TranslateKey(SDLK_F2), KeyCode::None);

    Key(SDL_KEYDOWN, SDLK_d);
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // A held key sends further key-downs with repeat set. GetKeyDown reports just the first press,
    // while GetKey stays true until the release.
    Key(SDL_KEYDOWN, SDLK_d, 1);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::D)) << "auto-repeat is not a new press";
    EXPECT_TRUE(Input::GetKey(KeyCode::D));
    Key(SDL_KEYUP, SDLK_d);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
}

TEST_F(GlWindowRenderTest, LosingFocusOrMinimisingPausesAndCancelsTouches) {
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 50);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);

    // The pause shows at once, without a frame, but the held touch turns Canceled only in the next
    // one and is gone in the frame after that.
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(e->IsPaused());
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 50);  // presses while paused are dropped
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // Focus and minimising are separate reasons to pause. Focus was already lost above, so gaining
    // it back lifts one reason and restoring the window lifts the other; the engine resumes only
    // when both are gone.
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(e->IsPaused()) << "still minimised";
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(e->IsPaused());

    EXPECT_FALSE(e->QuitRequested());
    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(e->QuitRequested());
}

// How an X11 window gets its context: EGL first, GLX when EGL cannot give one,
// and whatever the environment asks for when it asks.
TEST(GlWindowContextRenderTest, X11TakesEglAndFallsBackToGlx) {
    // A Wayland display or a named video driver could make SDL choose something other than X11,
    // and the cases below would then prove nothing.
    if (!std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER"))
        GTEST_SKIP() << "needs an X display";
    struct Case {
        const char* what;
        const char* eglLibrary;  // SDL_VIDEO_EGL_DRIVER, or null
        const char* forceEgl;    // SDL_VIDEO_X11_FORCE_EGL, or null
        bool opens;
        // Compared only when the window opens, so its value in the last case is never read.
        bool egl;
    };
    const Case cases[] = {
        {"EGL by default", nullptr, nullptr, true, true},
        {"no EGL library: GLX", "/nonexistent/libEGL.so.1", nullptr, true, false},
        {"GLX asked for", nullptr, "0", true, false},
        {"EGL asked for and missing: no second try", "/nonexistent/libEGL.so.1", "1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before Open, because SDL reads these variables while it starts video and loads the
        // GL library.
        if (c.eglLibrary) setenv("SDL_VIDEO_EGL_DRIVER", c.eglLibrary, 1);
        if (c.forceEgl) setenv("SDL_VIDEO_X11_FORCE_EGL", c.forceEgl, 1);
        engine::GlWindowOptions options;
        options.setScreenSize = false;
        engine::GlWindow window;
        const bool opened = window.Open(options);
        EXPECT_EQ(opened, c.opens) << window.error();
        if (opened) {
            EXPECT_EQ(window.videoDriver(), "x11");
            EXPECT_EQ(window.egl(), c.egl);
            EXPECT_NE(window.contextVersion().find("OpenGL"), std::string::npos) << window.contextVersion();
        } else {
            EXPECT_NE(window.error().find("EGL"), std::string::npos) << window.error();
        }
        window.Close();
        // A null in the table merely skips setenv, so the next case depends on this removal. The
        // checks above are EXPECTs, which let a failed case still get here.
        unsetenv("SDL_VIDEO_EGL_DRIVER");
        unsetenv("SDL_VIDEO_X11_FORCE_EGL");
    }
}

// Without a session bus libdbus is kept from launching one; a bus it would find
// (named in the environment or in the user's runtime folder) is left to it.
TEST(GlWindowContextRenderTest, NoSessionBusIsLaunchedForTheWindow) {
    const char* savedAddress = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* savedRuntime = std::getenv("XDG_RUNTIME_DIR");
    // Copied because setenv and unsetenv may invalidate what getenv returned. The old pointers
    // serve afterwards only to tell an unset variable from an empty one.
    const std::string address = savedAddress ? savedAddress : "", runtime = savedRuntime ? savedRuntime : "";
    burltest::TempDir withBus("burl-runtime"), withoutBus("burl-runtime");
    std::filesystem::create_directory(withBus.path / "bus");  // what stands for the socket
    struct Case {
        const char* what;
        const char* address;  // before, or null
        // Points into the TempDir objects above, which must outlive the table.
        const std::filesystem::path* runtime;
        const char* after;  // null: still unset
    };
    const Case cases[] = {
        {"no bus anywhere", nullptr, &withoutBus.path, "disabled:"},
        {"no runtime folder", nullptr, nullptr, "disabled:"},
        {"a bus in the runtime folder", nullptr, &withBus.path, nullptr},
        {"a bus named", "unix:path=/run/user/1000/bus", &withoutBus.path, "unix:path=/run/user/1000/bus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both variables are set or removed for every case, so the "disabled:" written in the
        // first case cannot pass for a named bus in the second.
        if (c.address) setenv("DBUS_SESSION_BUS_ADDRESS", c.address, 1);
        else unsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (c.runtime) setenv("XDG_RUNTIME_DIR", c.runtime->c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
        engine::GlWindow::PrepareProcess();
        const char* after = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (c.after) EXPECT_STREQ(after, c.after);
        else EXPECT_EQ(after, nullptr);
    }
    // A variable that was not there before is removed rather than set to an empty string, which
    // other code could read differently.
    if (savedAddress) setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    else unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (savedRuntime) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace gltest
#endif  // BURL_HAVE_GL
