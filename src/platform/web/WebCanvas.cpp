/*
 * Ties the engine to one canvas element: makes its WebGL2 context, keeps its pixel size in step
 * with the page and turns browser events into engine input. Open comes first and sets the first
 * size; Attach then stores the engine and starts listening. The static callbacks get the object as
 * their user pointer and pass events to the On... methods, which map positions through
 * ClientToScreen using the size UpdateSize last set. Hiding the page pauses the engine, drops held
 * input and saves the preferences; showing it resumes. exposed_ is raised after a size change and
 * after a return to the page.
 */
#include "platform/web/WebCanvas.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/storage/Prefs.h"

namespace engine {
namespace {

// The canvas's box on the page, CSS pixels: left, top, width, height.
EM_JS(void, burl_canvas_rect, (const char* selector, double* out), {
    var c = document.querySelector(UTF8ToString(selector));
    var r = c ? c.getBoundingClientRect() : {left : 0, top : 0, width : 0, height : 0};
    HEAPF64[out >> 3] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
});

// How far the page's edges are covered by the phone (notch, home bar), CSS
// pixels: left, top, right, bottom, from CSS env(safe-area-inset-*) (the page
// asks for the whole screen with viewport-fit=cover). 0 where the browser says nothing.
EM_JS(void, burl_safe_area_insets, (double* out), {
    var probe = document.getElementById("burl-safe-area");
    if (!probe) {
        // The insets exist only as CSS values, so a hidden, empty element takes them as padding
        // and its computed style gives them back in pixels. It is made once, found again by its
        // id, and catches no taps.
        probe = document.createElement("div");
        probe.id = "burl-safe-area";
        probe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;" +
            "padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) " +
            "env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)";
        document.body.appendChild(probe);
    }
    var style = getComputedStyle(probe);
    HEAPF64[out >> 3] = parseFloat(style.paddingLeft) || 0;
    HEAPF64[(out >> 3) + 1] = parseFloat(style.paddingTop) || 0;
    HEAPF64[(out >> 3) + 2] = parseFloat(style.paddingRight) || 0;
    HEAPF64[(out >> 3) + 3] = parseFloat(style.paddingBottom) || 0;
});

EM_BOOL OnTouchEvent(int type, const EmscriptenTouchEvent* e, void* user) {
    long ids[32];
    double xs[32], ys[32];
    int changed[32];
    // The arrays hold 32 touches; further ones in the same event are ignored.
    const int n = std::min(e->numTouches, 32);
    for (int i = 0; i < n; ++i) {
        ids[i] = e->touches[i].identifier;
        xs[i] = static_cast<double>(e->touches[i].clientX);
        ys[i] = static_cast<double>(e->touches[i].clientY);
        // An event also lists fingers that did nothing, and OnTouch needs this mark to skip them.
        changed[i] = e->touches[i].isChanged;
    }
    static_cast<WebCanvas*>(user)->OnTouch(type, n, ids, xs, ys, changed);
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL OnMouseEvent(int type, const EmscriptenMouseEvent* e, void* user) {
    static_cast<WebCanvas*>(user)->OnMouse(type, e->button, static_cast<double>(e->clientX),
                                            static_cast<double>(e->clientY));
    // Only the press is taken from the browser. Moves and releases are heard on the whole window,
    // so the rest of the page still gets them.
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnKeyEvent(int type, const EmscriptenKeyboardEvent* e, void* user) {
    // OnKey answers whether the browser should be kept from acting on the key itself.
    return static_cast<WebCanvas*>(user)->OnKey(type == EMSCRIPTEN_EVENT_KEYDOWN, e->key, e->repeat) ? EM_TRUE
                                                                                                      : EM_FALSE;
}

EM_BOOL OnVisibilityEvent(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebCanvas*>(user)->OnVisibility(e->hidden);
    return EM_FALSE;
}

const char* OnBeforeUnload(int, const void*, void* user) {
    static_cast<WebCanvas*>(user)->OnLeave();
    return nullptr;  // no "leave this page?" question
}

}  // namespace

WebCanvas::WebCanvas(std::string selector) : selector_(std::move(selector)) {}

WebCanvas::~WebCanvas() {
    // The callbacks hold a plain pointer to this object, so they must be taken off before it goes.
    Listen(false);
    if (context_) emscripten_webgl_destroy_context(context_);
}

// One list serves both ways: a null callback removes the listener set earlier for the same target
// and event. A listener added here is therefore also taken off by Listen(false).
void WebCanvas::Listen(bool on) {
    const char* target = selector_.c_str();
    void* self = on ? this : nullptr;
    const em_touch_callback_func touch = on ? OnTouchEvent : nullptr;
    const em_mouse_callback_func mouse = on ? OnMouseEvent : nullptr;
    const em_key_callback_func key = on ? OnKeyEvent : nullptr;
    emscripten_set_touchstart_callback(target, self, true, touch);
    emscripten_set_touchmove_callback(target, self, true, touch);
    emscripten_set_touchend_callback(target, self, true, touch);
    emscripten_set_touchcancel_callback(target, self, true, touch);
    emscripten_set_mousedown_callback(target, self, true, mouse);
    // Moves and the release count wherever the held mouse goes.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, key);
    emscripten_set_visibilitychange_callback(self, true, on ? OnVisibilityEvent : nullptr);
    emscripten_set_beforeunload_callback(self, on ? OnBeforeUnload : nullptr);
}

bool WebCanvas::Open() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    // WebGL 2 is the browser's counterpart of OpenGL ES 3.0, whose header this code uses.
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;  // the page behind never shows through
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    // The browser may discard the picture once it has shown it, so a frame cannot count on finding
    // the last one in the buffer.
    attrs.preserveDrawingBuffer = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    context_ = emscripten_webgl_create_context(selector_.c_str(), &attrs);
    // Failure comes back as zero or a negative code. context_ is set back to 0 so that the
    // destructor does not try to destroy it.
    if (context_ <= 0) {
        error_ = "this browser gives no WebGL2 context (error " + std::to_string(context_) + ")";
        context_ = 0;
        return false;
    }
    // The glGetString calls below need a current context.
    emscripten_webgl_make_context_current(context_);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    contextVersion_ = std::string(version ? version : "unknown") + " (" + (renderer ? renderer : "unknown") + ")";
    UpdateSize();
    return true;
}

// The engine is stored before listening starts, because the handlers return early without one.
void WebCanvas::Attach(Engine& engine) {
    engine_ = &engine;
    Listen(true);
}

// Works out the drawing size from the canvas's CSS size and the device pixel ratio, then passes it
// on to the canvas element and to Screen.
void WebCanvas::UpdateSize() {
    double w = 0.0, h = 0.0;
    emscripten_get_element_css_size(selector_.c_str(), &w, &h);
    const double ratio = emscripten_get_device_pixel_ratio();
    double insets[4] = {0, 0, 0, 0};
    burl_safe_area_insets(insets);
    const bool sameInsets = std::equal(insets, insets + 4, cssInsets_);
    // Nothing is resized while size, ratio and insets stay the same. width_ is still 0 before the
    // first pass, which makes that pass go through.
    if (w == cssWidth_ && h == cssHeight_ && ratio == ratio_ && sameInsets && width_ > 0) return;
    std::copy(insets, insets + 4, cssInsets_);
    cssWidth_ = w;
    cssHeight_ = h;
    ratio_ = ratio;
    // Sharp on the screen it is on, but never more pixels than the screens are drawn for.
    double scale = ratio > 0.0 ? ratio : 1.0;
    // One scale serves both sides, so the shape is kept. The height check uses the scale already
    // lowered for the width and can only lower it further, so both limits hold.
    if (w * scale > kMaxWidth) scale = kMaxWidth / std::max(w, 1.0);
    if (h * scale > kMaxHeight) scale = kMaxHeight / std::max(h, 1.0);
    // A box 400 CSS pixels wide at a ratio of 2.5 gives 1000 pixels. A canvas with no size on the
    // page still gets 1 by 1, never 0.
    width_ = std::max(1, static_cast<int>(std::lround(w * scale)));
    height_ = std::max(1, static_cast<int>(std::lround(h * scale)));
    emscripten_set_canvas_element_size(selector_.c_str(), width_, height_);
    Screen::SetSize(width_, height_);
    // The insets in the canvas's pixels (the canvas fills the page).
    const float px = static_cast<float>(w > 0.0 ? width_ / w : scale);
    // On a canvas 400 CSS pixels wide drawn at 800, px is 2 and a top inset of 44 becomes 88.
    Screen::SetSafeAreaInsets({static_cast<float>(insets[0]) * px, static_cast<float>(insets[1]) * px,
                               static_cast<float>(insets[2]) * px, static_cast<float>(insets[3]) * px});
    exposed_ = true;
}

// Takes a point in the browser window to canvas pixels, with y counted up from the bottom. For a
// box at left 10, top 0, 400 by 300 CSS pixels, drawn at 800 by 600, the point (110, 50) becomes
// (200, 500). The box is read afresh on each call, so a scrolled or moved canvas still maps right,
// and sides under 1 count as 1 to avoid dividing by zero.
Vec2 WebCanvas::ClientToScreen(double clientX, double clientY) const {
    double r[4] = {0, 0, 0, 0};
    burl_canvas_rect(selector_.c_str(), r);
    const double cw = std::max(r[2], 1.0), ch = std::max(r[3], 1.0);
    const double x = (clientX - r[0]) * width_ / cw;
    const double y = (clientY - r[1]) * height_ / ch;
    return {static_cast<float>(x), static_cast<float>(height_ - y)};
}

void WebCanvas::OnTouch(int type, int count, const long* ids, const double* xs, const double* ys, const int* changed) {
    if (!engine_ || engine_->IsPaused()) return;
    // A cancel ends all touches, not just the changed ones, so the finger table is emptied along
    // with the input.
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
        Input::CancelAllTouches();
        fingers_.Clear();
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (!changed[i]) continue;
        const Vec2 p = ClientToScreen(xs[i], ys[i]);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // Only a start may give the browser's identifier a finger number; the true asks for
            // that. Moves and ends pass false and are skipped when the number is negative, as for
            // a touch whose start was not taken in.
            Input::QueuePress(p, fingers_.For(ids[i], true));
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            const int finger = fingers_.For(ids[i], false);
            if (finger >= 0) Input::QueueMove(p, finger);
        } else {
            const int finger = fingers_.For(ids[i], false);
            if (finger >= 0) Input::QueueRelease(p, finger);
            // Lifted after the release is queued, since the release still needs the finger number.
            fingers_.Lift(ids[i]);
        }
    }
}

// The mouse plays finger 0, and only the main button (0) counts.
void WebCanvas::OnMouse(int type, int button, double clientX, double clientY) {
    if (!engine_) return;
    const Vec2 p = ClientToScreen(clientX, clientY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (button != 0 || engine_->IsPaused()) return;
            Input::QueuePress(p, 0);
            mouseHeld_ = true;
            break;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (engine_->IsPaused()) return;
            // Moves are queued with no button held too.
            Input::QueueMove(p, 0);
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            // A release passes only if its press was queued here, so letting go after a press
            // elsewhere on the page does nothing. Unlike the press, it is not held back by a
            // pause.
            if (button != 0 || !mouseHeld_) return;
            Input::QueueRelease(p, 0);
            mouseHeld_ = false;
            break;
        default: break;
    }
}

KeyCode WebCanvas::TranslateKey(const std::string& key) {
    // Single characters are matched by their place in the range, which needs the KeyCode letters
    // and digits to be consecutive: "c" and "C" both give A + 2. Characters outside ASCII take
    // several bytes in UTF-8 and so end at None.
    if (key.size() == 1) {
        const char c = key[0];
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
        if (c == ' ') return KeyCode::Space;
    }
    // A browser's or phone's back key acts as Escape.
    if (key == "Escape" || key == "GoBack" || key == "BrowserBack") return KeyCode::Escape;
    if (key == "Enter") return KeyCode::Return;
    if (key == "Backspace") return KeyCode::Backspace;
    if (key == "ArrowUp") return KeyCode::UpArrow;
    if (key == "ArrowDown") return KeyCode::DownArrow;
    if (key == "ArrowLeft") return KeyCode::LeftArrow;
    if (key == "ArrowRight") return KeyCode::RightArrow;
    if (key == "F1") return KeyCode::F1;
    return KeyCode::None;
}

bool WebCanvas::OnKey(bool down, const std::string& key, bool repeat) {
    const KeyCode k = TranslateKey(key);
    if (k == KeyCode::None) return false;  // the browser's own keys stay the browser's
    // Repeats of a held key queue nothing, yet still reach the return below, so holding Space does
    // not scroll the page either.
    if (!repeat) {
        if (down)
            Input::QueueKeyDown(k);
        else
            Input::QueueKeyUp(k);
    }
    // F1 would open the browser's help, Space and the arrows would scroll.
    return k == KeyCode::F1 || k == KeyCode::Space || k == KeyCode::UpArrow || k == KeyCode::DownArrow ||
           k == KeyCode::LeftArrow || k == KeyCode::RightArrow;
}

void WebCanvas::OnVisibility(bool hidden) {
    // Acts only on a real change: hidden while already paused, or shown while running, returns
    // here.
    if (!engine_ || hidden == engine_->IsPaused()) return;
    if (hidden) {
        // The releases may happen while the page is hidden and never arrive, so touches, mouse and
        // finger numbers are all dropped before the pause.
        Input::CancelAllTouches();
        mouseHeld_ = false;
        fingers_.Clear();
        engine_->SetPaused(true);
        // A hidden page may be closed without another word: what is stored must be on disk now.
        Prefs::Save();
    } else {
        engine_->SetPaused(false);
        exposed_ = true;
    }
}

// Saves even if the page was never reported hidden, and needs no attached engine.
void WebCanvas::OnLeave() { Prefs::Save(); }

}  // namespace engine
